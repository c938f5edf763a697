#pragma once
// The plain, literal form of the sampling road as it was before it was made fast: sampling (keyframe
// and baked), blending, samples from poses and pose creation, with the plain form of every step that
// a fast form replaced (key interpolation, the bone walk, the mix). The tests compare the library with
// it, bit for bit, on many seeded random rigs. Do not optimise it. The steps that were never
// rewritten (model look-ups, mode, time wrap, key choice) are the library's own, and of the math it
// calls only the literal forms of tests/math/math_oracle.h and the never-rewritten
// kaz_dualquat_get_conjugate.
#include <vector>

#include <kaz/math/real_array.h>

namespace kaz_oracle {

std::vector<double> sample_create(int model, int animation, double interpolation, double t);
std::vector<double> sample_blend(kaz::Reals A, kaz::Reals B, double amount);
std::vector<double> sample_blend_normalized(kaz::Reals A, kaz::Reals B, double amount);
std::vector<double> sample_create_from_pose(kaz::Reals pose);
std::vector<double> pose_create(int model, int animation, double interpolation, double time);

}  // namespace kaz_oracle
