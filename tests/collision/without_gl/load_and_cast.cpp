// Loads a model and casts a segment against it, as a program that has no GL would: the test
// (load_without_gl_test.cpp) runs it where the GL libraries cannot be loaded.
//   kaz_load_without_gl <model file> [x1 y1 z1 x2 y2 z2]
// Writes "model <id>", then "hit" and the cast's six values in hexadecimal (every bit of them) when a
// segment is given and the model loaded, then "context open" or "context none"; the toolkit's reports
// go to stderr.
#include <cstdio>
#include <cstdlib>

#include <kaz/collision/cast_ray.h>
#include <kaz/model/init.h>
#include <kaz/model/model_load.h>
#include <kaz/runtime/gpu/context.h>

int main(int argc, char** argv) {
    if (argc != 2 && argc != 8) {
        std::fprintf(stderr, "usage: %s <model file> [x1 y1 z1 x2 y2 z2]\n", argv[0]);
        return 2;
    }
    kaz_init();
    const int model = kaz_model_load(argv[1]);
    std::printf("model %d\n", model);
    if (model >= 0 && argc == 8) {
        double p[6];
        for (int i = 0; i < 6; ++i) p[i] = std::strtod(argv[2 + i], nullptr);
        const kaz::RealArray hit = kaz_collision_cast_ray(model, p[0], p[1], p[2], p[3], p[4], p[5]);
        std::printf("hit");
        for (const double v : hit) std::printf(" %a", v);
        std::printf("\n");
    }
    std::printf("context %s\n", rt::gpu_is_open() ? "open" : "none");
    return 0;
}
