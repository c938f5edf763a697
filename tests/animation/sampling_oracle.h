#pragma once
// The plain, literal form of the sampling road as it was before it was made fast: sampling (keyframe
// and baked), blending, samples from poses and pose creation, with every helper they used. The tests
// compare the library with it, bit for bit, on many seeded random rigs. Do not optimise it; it calls
// only the literal math of tests/math/math_oracle.h.
#include <vector>

#include <kaz/math/real_array.h>

namespace kaz_oracle {

std::vector<double> sample_create(int model, int animation, double interpolation, double t);
std::vector<double> sample_blend(kaz::Reals A, kaz::Reals B, double amount);
std::vector<double> sample_blend_normalized(kaz::Reals A, kaz::Reals B, double amount);
std::vector<double> sample_create_from_pose(kaz::Reals pose);
std::vector<double> pose_create(int model, int animation, double interpolation, double time);

}  // namespace kaz_oracle
