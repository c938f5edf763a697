#pragma once
// Quaternions: [x, y, z, w], scalar last; identity [0, 0, 0, 1]. A unit q turns v into the vector part
// of q ⊗ (v, 0) ⊗ q̄. Scripts read entries 0-3 only, so a dualquat serves as its rotation part. No
// script changes its arguments; short arguments read as 0 past their end (reported, see vector.h).
#include <kaz/math/real_array.h>

// The rotation of angle radians about (x, y, z): [x s, y s, z s, c] with s = rt::sin(angle / 2)
// (single precision) and c = rt::cos(angle / 2), both flushed below 1e-5, so a half turn has an exact
// 0 scalar. The axis is not normalised.
kaz::RealArray kaz_quat_create(double angle, double x, double y, double z);

// q / |q| (multiplied by the reciprocal). A length of at most 1e-10 gives [1, 0, 0, 0] (a half turn
// about x, the same fallback literal as kaz_vector_normalize), not the identity.
kaz::RealArray kaz_quat_normalize(kaz::Reals q);

// The Hamilton product a ⊗ b: rotation b, then a. Not normalised.
kaz::RealArray kaz_quat_multiply(kaz::Reals a, kaz::Reals b);

// The images of the x, y and z axes (matrix rows `to`, `si`, `up`) for a unit q. Quadratic and not
// normalised: a quaternion of length s gives axes of length s².
kaz::RealArray kaz_quat_get_to(kaz::Reals q);
kaz::RealArray kaz_quat_get_si(kaz::Reals q);
kaz::RealArray kaz_quat_get_up(kaz::Reals q);

// The four-entry dot product.
double kaz_quat_dot(kaz::Reals a, kaz::Reals b);

// A copy of q with entry 3 negated: [x, y, z, -w], the negated conjugate. For a unit q it is the
// inverse rotation, but q ⊗ kaz_quat_get_conjugate(q) = [0, 0, 0, -1]. Entries past 3 are copied
// unchanged (up to kaz::RealArray::kCapacity entries).
kaz::RealArray kaz_quat_get_conjugate(kaz::Reals q);
