#pragma once
// Reading a bone's posed place back from a sample.
#include <kaz/math/real_array.h>

// The bone's model-space dualquat in the pose the sample was made from: its skinning value times its
// bind value, normalised (kaz_dualquat_normalize). The model is the sample's last element. A bone the
// sample or the model's bind pose does not hold, or a model id that names nothing, gives the identity
// [0, 0, 0, 1, 0, 0, 0, 0].
kaz::RealArray kaz_sample_get_bone_orientation(kaz::Reals sample, int bone);
