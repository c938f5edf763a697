#pragma once
// World transforms: the scripts a game object calls before drawing a model to place, turn and size it.
// Each sets the runtime's current world matrix (rt::matrix_world), which everything drawn afterwards
// uses. Angles are in degrees; matrices are row-vector matrices, so in a product a * b the matrix a
// acts first. Every script returns 0 and changes nothing but the world matrix.
#include <kaz/math/real_array.h>

// The identity.
int kaz_transform_set_identity();
// A translation to (x, y, z).
int kaz_transform_set_position(double x, double y, double z);
// The rotation rt::matrix_build gives for the angles ax, ay, az about the x, y and z axes: a positive
// az takes the x axis to -y.
int kaz_transform_set_rotation(double ax, double ay, double az);
// A scaling by sx, sy, sz along the axes.
int kaz_transform_set_scaling(double sx, double sy, double sz);

// Adds (dx, dy, dz) to the current translation (elements 12 to 14). The offset is in world units: the
// current rotation and scaling do not act on it.
int kaz_transform_add_position(double dx, double dy, double dz);
// The current world matrix followed by a rotation about the world origin: the current translation
// turns as well.
int kaz_transform_add_rotation(double ax, double ay, double az);
// The current world matrix followed by a scaling about the world origin: the current translation
// scales as well.
int kaz_transform_add_scaling(double sx, double sy, double sz);

// Places a model at (x, y, z) facing along `to`: the world matrix becomes the fixed turn that takes a
// model point (px, py, pz) to (-pz, px, -py), followed by kaz_matrix_create(x, y, z, to, up). So the
// model's x axis runs along the frame's side axis, its y axis against the frame's `up` axis and its z
// axis against `to`. The fourth argument is accepted for callers of the toolkit's API and has no
// effect. Degenerate `to` or `up` vectors get kaz_matrix_create's fallbacks.
int kaz_transform_set_billboard(double x, double y, double z, double unused, kaz::Reals to, kaz::Reals up);
