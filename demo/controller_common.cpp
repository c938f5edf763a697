/*
 * Wraps the GPU, camera and light calls that the room controllers have in common. orbit_view
 * writes to whatever camera view 0 holds, so set_view_camera has to run before it. The only state
 * kept between calls is the handle of the last camera made.
 */
#include "demo/controller_common.h"

#include <kaz/math/vector.h>
#include <kaz/model/light.h>
#include <kaz/runtime/game/game.h>
#include <kaz/runtime/gpu/camera.h>
#include <kaz/runtime/gpu/context.h>
#include <kaz/runtime/gpu/state.h>
#include <kaz/runtime/gpu/text.h>
#include <kaz/runtime/numeric.h>

namespace demo {
namespace {

rt::Camera g_lastCamera{};

}  // namespace

void set_render_state() {
    rt::gpu_set_zwriteenable(true);
    rt::gpu_set_ztestenable(true);
    rt::gpu_set_texrepeat(true);
}

void set_view_camera() {
    // On the first call this passes the default-constructed handle, because no camera has been
    // made yet.
    rt::camera_destroy(g_lastCamera);
    rt::view_set_enabled(true);
    rt::view_set_visible(0, true);
    g_lastCamera = rt::camera_create();
    rt::view_set_camera(0, g_lastCamera);
    const double aspect =
        static_cast<double>(rt::window_get_width()) / static_cast<double>(rt::window_get_height());
    rt::camera_set_proj_mat(rt::view_camera(0),
                            rt::matrix_build_projection_perspective_fov(-70, -aspect, 1, 32000));
}

void set_directional_light(kaz::Reals d) {
    kaz_light_clear();
    const double white[3] = {1, 1, 1};
    kaz_light_add_direction(kaz_vector_normalize(d), white, 1);
}

rt::Matrix orbit_view(kaz::Reals eyeStart, double theta, kaz::Reals target) {
    const double up[3] = {0, 0, 1};
    // The axis is z, so an eye starting at (30, 0, 15) keeps its height of 15 and its distance of
    // 30 from the axis, whatever theta is.
    const kaz::RealArray eye = kaz_vector_rotate(eyeStart, up, theta);
    const rt::Matrix viewMat =
        rt::matrix_build_lookat(eye[0], eye[1], eye[2], target[0], target[1], target[2], 0, 0, 1);
    rt::camera_set_view_mat(rt::view_camera(0), viewMat);
    return viewMat;
}

void draw_help_texts(std::initializer_list<std::string_view> texts) {
    rt::gpu_set_zwriteenable(false);
    rt::gpu_set_ztestenable(false);
    rt::gpu_set_cullmode(rt::cull_noculling);
    int line = 0;
    for (std::string_view text : texts) {
        rt::draw_text(10, 20 * line, text);
        // Advances by one per text, even when the text holds newlines, so a text of several rows
        // belongs last.
        ++line;
    }
    // These are fixed values, not the state found on entry: a caller that had culling off gets it
    // switched on.
    rt::gpu_set_zwriteenable(true);
    rt::gpu_set_ztestenable(true);
    rt::gpu_set_cullmode(rt::cull_counterclockwise);
}

std::string fps_text() {
    return "FPS: " + rt::string(rt::fps());
}

}  // namespace demo
