#include <kaz/model/camera.h>

#include <kaz/runtime/gpu/camera.h>
#include <kaz/runtime/gpu/context.h>
#include <kaz/runtime/gpu/state.h>
#include <kaz/runtime/matrices.h>

namespace {

// The camera the last kaz_cam_init made; released when the next one replaces it.
rt::Camera g_ownCamera;

}  // namespace

int kaz_cam_init(double fov) {
    rt::gpu_set_zwriteenable(true);
    rt::gpu_set_ztestenable(true);
    rt::view_set_enabled(true);
    rt::view_set_visible(0, true);
    const rt::Camera camera = rt::camera_create();
    rt::view_set_camera(0, camera);
    // Handles are never reused, so a camera that other code already destroyed is a no-op here.
    rt::camera_destroy(g_ownCamera);
    g_ownCamera = camera;

    const double aspect =
        static_cast<double>(rt::window_get_width()) / static_cast<double>(rt::window_get_height());
    rt::camera_set_proj_mat(rt::view_camera(0),
                            rt::matrix_build_projection_perspective_fov(-fov, -aspect, 1, 32000));
    return 0;
}

int kaz_cam_set_view(kaz::Reals view) {
    rt::camera_set_view_mat(rt::view_camera(0), view);
    return 0;
}
