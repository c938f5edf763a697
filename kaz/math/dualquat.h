#pragma once
// Dual quaternions: 8 doubles [rx, ry, rz, rw, dx, dy, dz, dw]; the rotation part r is a quat, the
// dual part d = ½ (t, 0) ⊗ r for the translation t. A point p goes to r p r̄ + t. Q and -Q are the same
// transform; identity [0, 0, 0, 1, 0, 0, 0, 0]. No script changes its arguments, and none allocates.
// Short arguments read as 0 past their end (reported, see vector.h).
#include <kaz/math/real_array.h>

// Rotate by angle radians about (ax, ay, az) (not normalised; rt::sin single precision, rt::cos,
// both flushed), then translate by (x, y, z).
kaz::RealArray kaz_dualquat_create(double angle, double ax, double ay, double az, double x, double y,
                                   double z);

// The dualquat of the rigid transform of matrix M (reads entries 0-2, 4-6, 8-10, 12-14), rw not below
// -1e-10. Near half turns take the largest diagonal entry's branch. The axes are not normalised: a
// scaled or skewed M gives a rotation part that is not unit.
kaz::RealArray kaz_dualquat_create_from_matrix(kaz::Reals M);

// [0, 0, 0, 1, 0, 0, 0, 0].
kaz::RealArray kaz_dualquat_create_identity();

// The unit dualquat: r / |r|, and d with its part along r removed, scaled alike. A rotation part of
// length at most 1e-10 becomes [1, 0, 0, 0] (not the identity) and the dual part [0, dy, dz, dw].
kaz::RealArray kaz_dualquat_normalize(kaz::Reals Q);

// The translation [x, y, z] of a unit Q (of a rotation part of length s: s² t).
kaz::RealArray kaz_dualquat_get_translation(kaz::Reals Q);

// Q's rotation part (entries 0-3 only: a quat serves) with the translation (x, y, z). r is not
// normalised; the old dual part is not read. Returns 8 entries.
kaz::RealArray kaz_dualquat_set_translation(kaz::Reals Q, double x, double y, double z);

// The conjugate of both parts, [-rx, -ry, -rz, rw, -dx, -dy, -dz, dw]: the inverse of a unit Q. (Not
// kaz_quat_get_conjugate, which negates w instead.)
kaz::RealArray kaz_dualquat_get_conjugate(kaz::Reals Q);

// A ⊗ B: B first, then A. Not normalised.
kaz::RealArray kaz_dualquat_multiply(kaz::Reals A, kaz::Reals B);

// A (1 - t) + B t entry by entry: no clamping, no sign alignment (A and -A blend toward zero), no
// normalisation.
kaz::RealArray kaz_dualquat_lerp(kaz::Reals A, kaz::Reals B, double t);

// The point (x, y, z) rotated by Q's rotation and then translated, for a unit Q: the skinning
// shaders' formula.
kaz::RealArray kaz_dualquat_transform_vector(kaz::Reals Q, double x, double y, double z);
