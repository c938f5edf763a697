// Loads a model and casts a segment against it, as a program that has no GL would: the test
// (load_without_gl_test.cpp) runs it where the GL libraries cannot be loaded.
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include <kaz/collision/cast_ray.h>
#include <kaz/model/init.h>
#include <kaz/model/model_load.h>
#include <kaz/runtime/gpu/context.h>
#include "tools/program_arguments/program_arguments.h"

namespace {

constexpr const char* kUsage =
    "usage: kaz_load_without_gl MODEL [SEGMENT]\n"
    "Sets the toolkit up, loads MODEL and prints \"model <id>\"; when SEGMENT is given and the model\n"
    "loaded, \"hit\" and the cast's six values in hexadecimal (every bit of them); then \"context open\"\n"
    "or \"context none\". SEGMENT is x1,y1,z1,x2,y2,z2, numbers as strtod reads them (a negative x1\n"
    "after a space: an argument that begins with '-' is an option). The toolkit's reports go to\n"
    "stderr. Exit status: 0 done, 2 a wrong command line.\n"
    "  -h, --help  print this and exit\n";

}  // namespace

int main(int argc, char** argv) {
    int exitStatus = 0;
    const auto args = kaz_tools::program_arguments(
        argc, argv, {"kaz_load_without_gl", kUsage, 1, 2, "give a model file, and a segment or none"},
        exitStatus);
    // Without arguments the run ends here, with the status program_arguments left in exitStatus.
    if (!args) return exitStatus;
    double p[6] = {};
    if (args->size() == 2) {
        // The segment is parsed before the toolkit is set up, so a wrong one ends the program
        // before a model is loaded.
        std::istringstream segment((*args)[1]);
        std::string number;
        for (int i = 0; i < 6; ++i) {
            // A list that runs out early, such as "1,2,3,4,5", fails at i = 5 and exits with 2.
            if (!std::getline(segment, number, ',')) {
                std::fprintf(stderr, "kaz_load_without_gl: a segment is six numbers\n%s", kUsage);
                return 2;
            }
            p[i] = std::strtod(number.c_str(), nullptr);
        }
    }
    kaz_init();
    const int model = kaz_model_load(args->front());
    std::printf("model %d\n", model);
    // A negative id means the model did not load. The cast is left out, but the context line still
    // follows and the status stays 0, so a caller has to read the id.
    if (model >= 0 && args->size() == 2) {
        const kaz::RealArray hit = kaz_collision_cast_ray(model, p[0], p[1], p[2], p[3], p[4], p[5]);
        std::printf("hit");
        // %a writes a double exactly, so the reader of this output can compare results without
        // decimal rounding.
        for (const double v : hit) std::printf(" %a", v);
        std::printf("\n");
    }
    // Asked last, so that the answer covers the set-up, the load and the cast.
    std::printf("context %s\n", rt::gpu_is_open() ? "open" : "none");
    return 0;
}
