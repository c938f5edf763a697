#pragma once
// Turning a pose (pose.h) into a sample (sample_create.h).
#include <span>
#include <vector>

#include <kaz/math/real_array.h>

// Walks the model's bones from the root: each bone's model-space value is its parent's times its
// local value from the pose (the root's parent value is its own bind value); its skinning value is
// that times the conjugate of its bind value, made unit (a rotation part shorter than 1e-5 becomes
// [1, 0, 0, 0]). The model comes from the pose's last element, the animation index from the one
// before; both are appended. The bone count is the bind pose's. The pose is not changed.
//
// A pose whose model names nothing or has no bind pose, or that holds fewer than 8 values per bone of
// the bind pose plus the two trailing ones, gives the error sample [animation, model] and a debug
// message; a pose of fewer than two values gives an empty result and a debug message.
std::vector<double> kaz_sample_create_from_pose(kaz::Reals pose);

// The same sample written into out (8n + 2 values for the bind pose's n bones, 2 for the error
// sample), which must not overlap the pose; allocates nothing. Returns the number of values written,
// or 0 with a debug message when out is shorter (nothing is written then).
std::size_t kaz_sample_create_from_pose(kaz::Reals pose, std::span<double> out);
