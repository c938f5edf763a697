// Casts a segment against a level's collision geometry and prints where it first meets it.
//   cast_segment [level.kaz] [x1 y1 z1 x2 y2 z2]   (the default drops onto the demo's stair platform)
#include <cstdio>
#include <cstdlib>
#include <string>

#include <kaz/collision/cast_ray.h>
#include <kaz/model/init.h>
#include <kaz/model/model_load.h>
#include <kaz/runtime/gpu/context.h>

int main(int argc, char** argv) {
    const std::string path = argc > 1 ? argv[1] : KAZ_SAMPLES_DIR "/Demo 6/LevelModel.kaz";
    double p[6] = {450, -320, 200, 450, -320, -50};  // from, to: in the level's coordinates
    for (int i = 0; i < 6 && argc == 8; ++i) p[i] = std::atof(argv[2 + i]);
    if (!rt::gpu_open_headless()) return 1;  // a model's meshes live on the GPU
    kaz_init();
    const int level = kaz_model_load(path);
    if (level < 0) return std::fprintf(stderr, "%s: no such model file\n", path.c_str()), 1;

    // The hit point and the triangle's normal; the end point and (0, 0, 1) when nothing is hit (a
    // segment through a triangle's edge or vertex does not hit it).
    const kaz::RealArray hit = kaz_collision_cast_ray(level, p[0], p[1], p[2], p[3], p[4], p[5]);
    const bool hits = hit[0] != p[3] || hit[1] != p[4] || hit[2] != p[5];
    if (hits) {
        std::printf("hit at (%g, %g, %g), normal (%g, %g, %g)\n", hit[0], hit[1], hit[2], hit[3], hit[4],
                    hit[5]);
    } else {
        std::printf("no hit\n");
    }
    rt::gpu_close();
    return hits ? 0 : 1;
}
