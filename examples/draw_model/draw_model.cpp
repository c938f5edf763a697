// Draws a model headless with a camera and a light, and saves the picture as a PNG.
//   draw_model [model.kaz] [picture.png]
#include <array>
#include <cstdio>
#include <string>

#include <kaz/math/vector.h>
#include <kaz/model/camera.h>
#include <kaz/model/draw.h>
#include <kaz/model/init.h>
#include <kaz/model/light.h>
#include <kaz/model/model_load.h>
#include <kaz/runtime/gpu/camera.h>
#include <kaz/runtime/gpu/context.h>
#include <kaz/runtime/gpu/state.h>
#include <kaz/runtime/matrices.h>

int main(int argc, char** argv) {
    const std::string path = argc > 1 ? argv[1] : KAZ_SAMPLES_DIR "/Demo 4/Dragon.kaz";
    const std::string picture = argc > 2 ? argv[2] : "model.png";
    // rt::gpu_open_window(640, 480, "draw_model") would draw into a window instead.
    if (!rt::gpu_open_headless(640, 480)) return 1;
    kaz_init();
    const int model = kaz_model_load(path);
    if (model < 0) return std::fprintf(stderr, "%s: no such model file\n", path.c_str()), 1;

    kaz_cam_init(60);  // vertical field of view in degrees; z is up
    kaz_cam_set_view(rt::matrix_build_lookat(21, 21, 15, /*target*/ 0, 0, 6, /*up*/ 0, 0, 1));
    const double sunward[3] = {1, 1, -1};
    kaz_light_add_direction(kaz_vector_normalize(sunward), std::array<double, 3>{1, 1, 1}, 1);

    rt::gpu_begin_frame(0x603040);
    rt::gpu_set_cullmode(rt::CullMode::counterclockwise);
    rt::view_apply(0);
    rt::matrix_set(rt::matrix_world, rt::matrix_build_identity());
    kaz_model_draw(model);
    rt::gpu_end_frame();
    const bool saved = rt::gpu_save_frame_png(picture);
    rt::gpu_close();
    if (saved) std::printf("drew %s into %s\n", path.c_str(), picture.c_str());
    return saved ? 0 : 1;
}
