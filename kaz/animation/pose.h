#pragma once
// Poses: the editable form of an animation frame.
//
// A pose is 8 values per bone, the bone's local dualquat (relative to its parent; the root relative
// to its own bind value) as interpolated from the keyframes, component by component, neither
// normalised nor sign aligned; then the animation index, then the model id. The pose-editing
// scripts (pose_edit.h) change it in place; kaz_sample_create_from_pose (sample_from_pose.h) turns it
// into a sample that kaz_model_draw can draw.
#include <span>
#include <vector>

// The pose of an animation at a time (in cycles, wrapped into the cycle) in an interpolation mode
// (interpolation.h). Always interpolates the keyframes, even of a baked animation; does not need a
// bind pose. A model id that names nothing, an animation index the model does not have, or an
// animation without keys gives the bone-less pose [animation, model] and a debug message.
std::vector<double> kaz_pose_create(int model, int animation, double interpolation, double time);

// The same pose written into out (8n + 2 values for the grid's n bones, 2 for the bone-less pose);
// allocates nothing. Returns the number of values written, or 0 with a debug message when out is
// shorter (nothing is written then).
std::size_t kaz_pose_create(int model, int animation, double interpolation, double time,
                            std::span<double> out);
