#pragma once
// Screw interpolation of rigid transforms.
#include <kaz/math/real_array.h>

// The transform at amount t along the screw motion from the unit dualquat Q1 to the unit dualquat Q2:
// Q1 at t = 0, Q2 (or -Q2, the same transform) at t = 1; t is not clamped, so other values
// extrapolate along the same screw. Q2 is taken on the same side as Q1 (negated when the rotation
// parts' dot product is below -1e-10), so the path turns by at most half a turn. The angle uses the
// single-precision rt::arccos and rt::sin; a relative rotation whose cosine rounds outside -1..1 is
// reported by rt::arccos and treated as angle 0.
// When the rotation parts agree (no screw axis), the translation is interpolated linearly:
// Q1 ⊗ [0, 0, 0, 1, t d] with d the dual vector part of conj(Q1) ⊗ Q2, so a pure translation moves
// evenly with t; when d too is within 1e-10 of zero (the same transform) Q1 comes back unchanged.
// Arguments are not changed. The working values are locals: nothing is left in the caller's state.
kaz::RealArray kaz_dualquat_sclerp(kaz::Reals Q1, kaz::Reals Q2, double t);
