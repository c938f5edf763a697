#pragma once
// Cameras (a view and a projection matrix each) and the room's eight views.
//
// The 3-D convention: projections are built with negated field of view and aspect
// (matrix_build_projection_perspective_fov(-fov, -w / h, ...)), so that up in the world is up in the
// picture, whose rows run top first.
#include <span>

#include <kaz/runtime/gpu/handles.h>
#include <kaz/runtime/matrices.h>

namespace rt {

// A new camera with identity view and projection matrices.
Camera camera_create();
void camera_destroy(Camera camera);
bool camera_exists(Camera camera);
// Reads 16 values (shorter input leaves the matrix unchanged); held as floats.
void camera_set_view_mat(Camera camera, std::span<const double> m);
void camera_set_proj_mat(Camera camera, std::span<const double> m);
// Identity for an invalid camera.
Matrix camera_get_view_mat(Camera camera);
Matrix camera_get_proj_mat(Camera camera);
int camera_live_count();

inline constexpr int kViewCount = 8;

// The runtime's view switches: view_enabled (drawing through the views) and, per view, visibility and
// camera. Views outside 0..7 are ignored (getters give false / an invalid camera).
void view_set_enabled(bool enabled);
bool view_get_enabled();
void view_set_visible(int view, bool visible);
bool view_get_visible(int view);
void view_set_camera(int view, Camera camera);
Camera view_get_camera(int view);
inline Camera view_camera(int view) {
    return view_get_camera(view);
}

// What the runtime does before the Draw events of a view: the view and projection matrices become
// those of the view's camera. False (nothing changes) when the view has no live camera.
bool view_apply(int view);

// A projection that maps pixels (0, 0) .. (w, h) to the whole target, y down from the top-left; depth
// 0.5 at z = 0, z from -16000 (depth 0) to 16000 (depth 1).
Matrix matrix_build_projection_pixels(int w, int h);

}  // namespace rt
