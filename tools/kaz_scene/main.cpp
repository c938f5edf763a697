// kaz_scene [OUTPUT.png]: draws the test scene headless (1024 by 768) and writes it to a PNG file.
#include <cstdio>
#include <string>

#include <kaz/runtime/gpu/gpu.h>
#include "tools/kaz_scene/scene.h"
#include "tools/program_arguments/program_arguments.h"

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
    int exitStatus = 0;
    // The operand count may be 0 or 1, so the list can be empty and the default name is chosen
    // below.
    const auto args = kaz_tools::program_arguments(
        argc, argv, {"kaz_scene", kUsage, 0, 1, "give at most one output file"}, exitStatus);
    if (!args) return exitStatus;
    const std::string path = args->empty() ? "kaz_scene.png" : args->front();
    if (!rt::gpu_open_headless(rt::kGameWidth, rt::kGameHeight)) {
        std::fprintf(stderr, "kaz_scene: no OpenGL 4.5 context\n");
        return 1;
    }
    const bool drawn = kaz_scene::draw_test_scene();
    // The frame is saved only if the scene was drawn. drawn is kept apart so that the message can
    // tell which step failed.
    const bool saved = drawn && rt::gpu_save_frame_png(path);
    // Closed before the result is looked at, so both outcomes release the context.
    rt::gpu_close();
    if (!saved) {
        // The temporary string behind c_str() lives until the end of this whole statement, so the
        // pointer is still valid while fprintf reads it.
        std::fprintf(stderr, "kaz_scene: could not %s\n",
                     drawn ? ("write " + path).c_str() : "draw the scene");
        return 1;
    }
    std::printf("kaz_scene: wrote %s\n", path.c_str());
    return 0;
}
