// kaz_scene [OUTPUT.png]: draws the test scene headless (1024 by 768) and writes it to a PNG file.
#include <cstdio>
#include <string>
#include <string_view>

#include <kaz/runtime/gpu/gpu.h>
#include "tools/kaz_scene/scene.h"

namespace {

constexpr const char* kUsage =
    "usage: kaz_scene [OUTPUT.png]\n"
    "Draws the GPU test scene (a lit cube on a checkered floor) headless at 1024x768 and writes it to\n"
    "OUTPUT.png (default kaz_scene.png): a quick check that OpenGL 4.5 works here.\n"
    "Exit status: 0 written, 1 no OpenGL 4.5 context or the picture could not be drawn or written,\n"
    "2 a wrong command line.\n"
    "  -h, --help  print this and exit\n";

}  // namespace

int main(int argc, char** argv) {
    const std::string_view first = argc > 1 ? argv[1] : "";
    if (argc == 2 && (first == "-h" || first == "--help")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc > 2 || (argc == 2 && (first.empty() || first.front() == '-'))) {
        std::fprintf(stderr, "kaz_scene: %s\n%s",
                     argc > 2        ? "give at most one output file"
                     : first.empty() ? "the output file name is empty"
                                     : ("unknown option " + std::string(first)).c_str(),
                     kUsage);
        return 2;
    }
    const std::string path = argc > 1 ? argv[1] : "kaz_scene.png";
    if (!rt::gpu_open_headless(rt::kGameWidth, rt::kGameHeight)) {
        std::fprintf(stderr, "kaz_scene: no OpenGL 4.5 context\n");
        return 1;
    }
    const bool drawn = kaz_scene::draw_test_scene();
    const bool saved = drawn && rt::gpu_save_frame_png(path);
    rt::gpu_close();
    if (!saved) {
        std::fprintf(stderr, "kaz_scene: could not %s\n",
                     drawn ? ("write " + path).c_str() : "draw the scene");
        return 1;
    }
    std::printf("kaz_scene: wrote %s\n", path.c_str());
    return 0;
}
