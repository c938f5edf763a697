#pragma once
// The camera of view 0, through which the room is drawn in 3-D (kaz/runtime/gpu/camera.h).

#include <kaz/math/real_array.h>

// Switches depth test and depth write on, turns the views on, makes view 0 visible with a new camera
// and gives that camera the projection rt::matrix_build_projection_perspective_fov(-fov, -(window width
// / window height), 1, 32000): fov is the vertical field of view in degrees; the negated values give a
// picture whose top is up in the world. The aspect is that of the window at the time of the call.
//
// The camera that an earlier kaz_cam_init made is destroyed when the new one replaces it, so calling
// this every room start keeps one camera alive; a camera that other code made and bound to view 0 is
// unbound but left alive, as it is not ours to destroy. Returns 0.
int kaz_cam_init(double fov);

// Gives the camera that view 0 holds at the time of the call the view matrix (16 values; shorter
// input leaves the view matrix unchanged). Nothing happens while view 0 has no live camera. Returns 0.
int kaz_cam_set_view(kaz::Reals view);
