// kaz_scene [output.png]: draws the test scene headless (1024 by 768) and writes it to a PNG file.
#include <cstdio>
#include <string>

#include <kaz/runtime/gpu/gpu.h>
#include "tools/kaz_scene/scene.h"

int main(int argc, char** argv) {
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
