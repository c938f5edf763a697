#pragma once
// Matrices: 16 doubles, rows `to` (0-2), `si` (4-6), `up` (8-10) and the position (12-14); 3, 7, 11
// are 0 and 15 is 1. Points are row vectors: p' = px*to + py*si + pz*up + position. `si` is always
// normalize(up × to), so to = x with up = z gives the identity. This is the layout of
// kaz/runtime/matrices.h, so a matrix goes to rt::matrix_set unchanged.
//
// Degenerate input is not repaired beyond kaz_vector_normalize's fallback: a zero-length axis
// becomes [1, 0, 0], so the frame scripts may then return a frame that is not orthonormal.
// Arguments shorter than the entries read count as 0 past their end (reported, see vector.h).
#include <span>

#include <kaz/math/real_array.h>

// The frame at (x, y, z) whose `to` has the direction of to; `up` is up with its part along `to`
// removed, normalised. Only entries 0-2 of to and up are read.
kaz::RealArray kaz_matrix_create(double x, double y, double z, kaz::Reals to, kaz::Reals up);

// As kaz_matrix_create, but the direction of up is kept and `to` is orthogonalised against it.
kaz::RealArray kaz_matrix_create_up(double x, double y, double z, kaz::Reals to, kaz::Reals up);

// Re-orthonormalises M in place, keeping the direction of its `to` row: reads rows `to` and `up`
// only (the old `si` is ignored), writes all three, sets 3, 7, 11 to 0 and 15 to 1, leaves the
// position. Returns M. An M of fewer than 16 entries is reported and left unchanged.
std::span<double> kaz_matrix_orthogonalize(std::span<double> M);

// As kaz_matrix_orthogonalize, but the direction of the `up` row is kept.
std::span<double> kaz_matrix_orthogonalize_up(std::span<double> M);

// The rotation matrix of angle radians about axis (rt::cos, single-precision rt::sin, both flushed),
// position 0. Transforming a point by it equals kaz_vector_rotate(point, axis, angle). The axis is
// not normalised.
kaz::RealArray kaz_matrix_create_from_axisangle(kaz::Reals axis, double angle);

// The matrix of the rigid transform of the dualquat Q (8 entries). Not normalised: a rotation part of
// squared length n gives n times the rotation in the 3x3 part.
kaz::RealArray kaz_matrix_create_from_dualquat(kaz::Reals Q);

// The inverse of M's 3x3 part (entries 0-2, 4-6, 8-10), position 0, element 15 = 1. A determinant
// within 1e-10 of zero gives the unscaled adjugate instead. For a rotation: its transpose.
kaz::RealArray kaz_matrix_invert_orientation(kaz::Reals M);

// Sets the runtime's world matrix to the identity (through rt::matrix_build and rt::matrix_set).
// Returns 0.
double kaz_matrix_reset();
