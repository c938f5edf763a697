#pragma once
// Vectors: [x, y, z] arrays of doubles. Every script reads only entries 0-2 of a vector argument, so a
// longer array (a normalised vector with its length, a slice of a matrix) serves as well. No script
// changes its arguments. An argument shorter than the entries a script reads is a caller's error:
// the missing entries read as 0 and rt::report_error names the script.
#include <kaz/math/real_array.h>

// [x, y, z], unconverted.
kaz::RealArray kaz_vector_create(double x, double y, double z);

// [x/l, y/l, z/l, l] with l the length in single precision (rt::point_distance_3d), so the direction
// is unit only to single precision: [1, 1, 0] gives 1/1.4142135381698608 in the first two entries.
// A length of at most 1e-10 gives [1, 0, 0, 0] (the x axis and length 0), not a zero vector.
kaz::RealArray kaz_vector_normalize(kaz::Reals v);

// a × b, right-handed: x × y = z.
kaz::RealArray kaz_vector_cross_product(kaz::Reals a, kaz::Reals b);

// b − a (a · b): the part of b perpendicular to a when a has unit length. a is not normalised, so for
// any other a the result is not a projection. Not normalised; zero when b is parallel to a unit a.
kaz::RealArray kaz_vector_orthogonalize(kaz::Reals a, kaz::Reals b);

// a · b, plain arithmetic in the order x, y, z.
double kaz_vector_dot_product(kaz::Reals a, kaz::Reals b);

// v turned about the axis k by theta radians (Rodrigues), right-handed: a positive angle about
// [0, 0, 1] takes x toward y. Uses rt::cos and the single-precision rt::sin, both flushed below 1e-5,
// so a quarter turn is exact. k is not normalised: a non-unit axis gives the formula's value, not a
// rotation.
kaz::RealArray kaz_vector_rotate(kaz::Reals v, kaz::Reals k, double theta);

// The view ray through the view position (x, y) (0..1 each; (0.5, 0.5) is the centre, y = 0 the top
// edge along `up`, x = 1 the edge along `si`) of a camera with the axis rows of M (entries 0-2, 4-6,
// 8-10; the position is not read), field of view fov in degrees across `up` and aspect ratio aspect.
// Returns [dx, dy, dz, l]: the unit direction and the single-precision length l of the unnormalised
// direction; [1, 0, 0, 0] when l is at most 1e-10. x and y are not clamped.
kaz::RealArray kaz_2d_to_3d_vector(kaz::Reals M, double fov, double aspect, double x, double y);
