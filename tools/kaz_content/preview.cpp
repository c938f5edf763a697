// kaz_content_preview <data folder> <png folder>: draws every generated model headless the way its
// demo room shows it (same camera, lights and, for animated models, a sample of animation 0 at
// time 0.3) and writes one PNG per model, so the content can be looked at without the game.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <kaz/animation/kaz_animation.h>
#include <kaz/math/vector.h>
#include <kaz/model/camera.h>
#include <kaz/model/destroy.h>
#include <kaz/model/draw.h>
#include <kaz/model/init.h>
#include <kaz/model/light.h>
#include <kaz/model/model_load.h>
#include <kaz/runtime/files.h>
#include <kaz/runtime/gpu/camera.h>
#include <kaz/runtime/gpu/context.h>
#include <kaz/runtime/gpu/state.h>
#include <kaz/runtime/matrices.h>

namespace {

struct Shot {
    std::string file, png;
    std::array<double, 3> eye, target;
    bool levelLights = false;
    bool animated = false;
    double time = 0.3;
};

void draw(const Shot& s, const std::string& out) {
    kaz_init();
    kaz_light_clear();
    kaz_cam_init(70);
    kaz_cam_set_view(rt::matrix_build_lookat(s.eye[0], s.eye[1], s.eye[2], s.target[0], s.target[1],
                                             s.target[2], 0, 0, 1));
    const int model = kaz_model_load(s.file);
    if (model < 0) {
        std::fprintf(stderr, "preview: %s not found\n", s.file.c_str());
        return;
    }
    if (s.levelLights) {
        kaz_light_add_lights_from_model(model);
    } else {
        const double d[3] = {1, 1, -1};
        kaz_light_add_direction(kaz_vector_normalize(d), std::array<double, 3>{1, 1, 1}, 1);
    }
    rt::gpu_begin_frame(0x603040);
    rt::gpu_set_zwriteenable(true);
    rt::gpu_set_ztestenable(true);
    rt::gpu_set_texrepeat(true);
    rt::gpu_set_cullmode(rt::CullMode::counterclockwise);
    rt::view_apply(0);
    rt::matrix_set(rt::matrix_world, rt::matrix_build_identity());
    if (s.animated) {
        const std::vector<double> sample = kaz_sample_create(model, 0, 0, s.time);
        kaz_model_draw(model, sample);
    } else {
        kaz_model_draw(model);
    }
    rt::gpu_end_frame();
    rt::gpu_save_frame_png(out + "/" + s.png);
    kaz_model_destroy(model);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: kaz_content_preview <data folder> <png folder>\n");
        return 2;
    }
    if (!rt::gpu_open_headless()) return 1;
    rt::set_working_directory(std::string(argv[1]) + "/");
    std::filesystem::create_directories(argv[2]);
    const std::vector<Shot> shots = {
        {"Demo 1/LowpolyTree.kaz", "demo1_tree.png", {30, 0, 30}, {0, 0, 10}},
        {"Demo 2/MaterialDemoDiffuse.kaz", "demo2_diffuse.png", {4, 0, 1.5}, {0, 0, 0}},
        {"Demo 2/MaterialDemoSpecular.kaz", "demo2_specular.png", {4, 0, 1.5}, {0, 0, 0}},
        {"Demo 2/MaterialDemoOutlines.kaz", "demo2_outlines.png", {4, 0, 1.5}, {0, 0, 0}},
        {"Demo 2/MaterialDemoSpheremap.kaz", "demo2_spheremap.png", {4, 0, 1.5}, {0, 0, 0}},
        {"Demo 2/MaterialDemoEquirectangularReflection.kaz", "demo2_equirect.png", {4, 0, 1.5}, {0, 0, 0}},
        {"Demo 2/MaterialDemoNormalmap.kaz", "demo2_normalmap.png", {4, 0, 1.5}, {0, 0, 0}},
        {"Demo 3/Light.kaz", "demo3_light.png", {1.5, 0, 0.8}, {0, 0, 0}},
        {"Demo 3/PathDemo.kaz", "demo3_level.png", {8, 0, 6}, {0, 0, 0}},
        {"Demo 4/Dragon.kaz", "demo4_dragon.png", {21, 21, 15}, {0, 0, 6}, false, true},
        {"Demo 5/Orlaine.kaz", "demo5_orlaine.png", {30, 0, 15}, {0, 0, 6}, false, true},
        {"Demo 6/Orlaine.kaz", "demo6_orlaine.png", {30, 20, 20}, {0, 0, 8}, false, true},
        {"Demo 6/ShadowCone.kaz", "demo6_cone.png", {3, 2, 1}, {0, 0, -1}},
        {"Demo 6/LevelModel.kaz", "demo6_level.png", {-600, -500, 400}, {100, 100, 0}, true},
    };
    for (const Shot& s : shots) draw(s, argv[2]);
    rt::gpu_close();
    return 0;
}
