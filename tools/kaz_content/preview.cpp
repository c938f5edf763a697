// kaz_content_preview DATA_FOLDER PNG_FOLDER: draws every generated model headless the way its demo
// room shows it (same camera, lights and, for animated models, a sample of animation 0 at time 0.3)
// and writes one PNG per model, so the content can be looked at without the game.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <kaz/animation/kaz_animation.h>
#include <kaz/math/vector.h>
#include <kaz/model/camera.h>
#include <kaz/model/destroy.h>
#include <kaz/model/draw.h>
#include <kaz/model/init.h>
#include <kaz/model/light.h>
#include <kaz/model/model_load.h>
#include <kaz/model/model_record.h>
#include <kaz/runtime/files.h>
#include <kaz/runtime/gpu/camera.h>
#include <kaz/runtime/gpu/context.h>
#include <kaz/runtime/gpu/state.h>
#include <kaz/runtime/matrices.h>
#include <kaz/runtime/report.h>
#include "tools/program_arguments/program_arguments.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: kaz_content_preview DATA_FOLDER PNG_FOLDER\n"
    "Draws each model file of the demonstration game found in DATA_FOLDER (as kaz_content writes\n"
    "them) the way its demo shows it, and writes one PNG per model into PNG_FOLDER, making it when\n"
    "missing. Exit status: 0 every picture written, 1 a model missing or damaged, a picture not\n"
    "written or no OpenGL 4.5 context (each named), 2 a wrong command line.\n"
    "  -h, --help  print this and exit\n";

// The entries of kShots fill these fields by position, so a new field belongs at the end with a
// default, or the existing rows shift.
struct Shot {
    std::string file, png;
    std::array<double, 3> eye, target;
    bool levelLights = false;
    bool animated = false;
    double time = 0.3;
};

// Draws the shot into out/png; empty when written, otherwise why not.
std::string draw(const Shot& s, const fs::path& out) {
    kaz_init();
    // Both light branches below add lights, so this clear keeps one shot's lights out of the next
    // picture.
    kaz_light_clear();
    kaz_cam_init(70);
    // The last three numbers make +z the up direction, so an eye straight above or below its
    // target would leave the view without a defined roll.
    kaz_cam_set_view(rt::matrix_build_lookat(s.eye[0], s.eye[1], s.eye[2], s.target[0], s.target[1],
                                             s.target[2], 0, 0, 1));
    const int model = kaz_model_load(s.file);
    const ModelRecord* record = kaz_model_get(model);
    if (!record) return "not found";
    // A record can exist for a file that did not load properly, so this case is told apart from
    // the missing one. The model is destroyed here because the return skips the destroy at the
    // end.
    if (!record->loaded || record->damaged) {
        kaz_model_destroy(model);
        return "does not load (see the report above)";
    }
    if (s.levelLights) {
        kaz_light_add_lights_from_model(model);
    } else {
        // Normalised this is about (0.577, 0.577, -0.577), since its length is the square root of
        // 3. It is the single white light of the shots without levelLights.
        const double d[3] = {1, 1, -1};
        kaz_light_add_direction(kaz_vector_normalize(d), std::array<double, 3>{1, 1, 1}, 1);
    }
    rt::gpu_begin_frame(0x603040);
    rt::gpu_set_zwriteenable(true);
    rt::gpu_set_ztestenable(true);
    rt::gpu_set_texrepeat(true);
    rt::gpu_set_cullmode(rt::CullMode::counterclockwise);
    rt::view_apply(0);
    // The identity leaves the model at its file coordinates, so eye and target in kShots are given
    // in the model's own units.
    rt::matrix_set(rt::matrix_world, rt::matrix_build_identity());
    if (s.animated) {
        // Animation 0 is sampled at s.time, which stays at the default 0.3 because no row of
        // kShots sets it.
        const std::vector<double> sample = kaz_sample_create(model, 0, 0, s.time);
        kaz_model_draw(model, sample);
    } else {
        kaz_model_draw(model);
    }
    rt::gpu_end_frame();
    const std::string png = (out / s.png).string();
    // The result is kept in a variable so that the model is destroyed whether or not the picture
    // could be written.
    const bool saved = rt::gpu_save_frame_png(png);
    kaz_model_destroy(model);
    return saved ? "" : "cannot write " + png;
}

// The model names are relative and rely on main() having set the working directory to the data
// folder, while the PNG names are joined to the absolute output folder. The two trailing flags are
// levelLights, then animated.
const std::vector<Shot> kShots = {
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

// Returns the exit status as well as printing, so that main() can leave with one statement.
int fail(const std::string& why) {
    std::fprintf(stderr, "kaz_content_preview: %s\n", why.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    int exitStatus = 0;
    const auto args = kaz_tools::program_arguments(
        argc, argv, {"kaz_content_preview", kUsage, 2, 2, "give a data folder and a PNG folder"}, exitStatus);
    if (!args) return exitStatus;
    const std::string& dataGiven = (*args)[0];
    const std::string& outGiven = (*args)[1];
    // Both are taken from where the program was started: the loads look in the data folder.
    std::error_code ec;
    const fs::path data = fs::absolute(dataGiven, ec);
    if (!fs::exists(data, ec)) return fail("the data folder \"" + dataGiven + "\" does not exist");
    if (!fs::is_directory(data, ec)) return fail("the data folder \"" + dataGiven + "\" is not a folder");
    const fs::path out = fs::absolute(outGiven, ec);
    // The return value of create_directories is ignored because it is false for a folder that
    // already exists. The error code and the is_directory test below decide instead.
    if (!ec) fs::create_directories(out, ec);
    if (ec || !fs::is_directory(out)) {
        return fail("the PNG folder \"" + outGiven + "\" cannot be made" + (ec ? ": " + ec.message() : ""));
    }
    // Opened only after both folders are known to be usable, so the returns above have no context
    // to close.
    if (!rt::gpu_open_headless()) return fail("no OpenGL 4.5 context");
    rt::set_working_directory(data.string());

    int failed = 0;
    for (const Shot& s : kShots) {
        // An empty string means success. A failed shot is reported and counted but does not stop
        // the loop, so one run names every model that has a problem.
        if (const std::string why = draw(s, out); !why.empty()) {
            std::fprintf(stderr, "kaz_content_preview: \"%s\" in \"%s\": %s\n", s.file.c_str(), data.c_str(),
                         why.c_str());
            ++failed;
        }
    }
    rt::gpu_close();
    // With 2 failures among the 14 shots this prints "2 of 14 pictures not written" and gives
    // status 1. The context is already closed by then on either path.
    if (failed > 0)
        return fail(std::to_string(failed) + " of " + std::to_string(kShots.size()) +
                    " pictures not written");
    std::printf("kaz_content_preview: wrote %zu pictures into %s\n", kShots.size(), out.c_str());
    return 0;
}
