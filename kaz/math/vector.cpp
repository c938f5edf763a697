/*
 * Supplies the basic vector operations, which the matrix code also builds its frames from, and
 * turns a view position into a ray. Arguments are first read through take, so longer arrays can be
 * passed, and results are new arrays. Lengths are measured by rt::point_distance_3d and tested
 * before any division.
 */
#include <kaz/math/vector.h>

#include <kaz/math/entries.h>
#include <kaz/runtime/numeric.h>

using kaz::RealArray;
using kaz::Reals;
using kaz::detail::take;

RealArray kaz_vector_create(double x, double y, double z) {
    return {x, y, z};
}

RealArray kaz_vector_normalize(Reals vIn) {
    const auto v = take<3>(vIn, "kaz_vector_normalize");
    const double l = rt::point_distance_3d(0, 0, 0, v[0], v[1], v[2]);
    // The length 0 in entry 3 lets a caller tell this fallback from a real x direction.
    if (rt::equal(l, 0)) return {1, 0, 0, 0};
    return {v[0] / l, v[1] / l, v[2] / l, l};
}

RealArray kaz_vector_cross_product(Reals aIn, Reals bIn) {
    const auto a = take<3>(aIn, "kaz_vector_cross_product");
    const auto b = take<3>(bIn, "kaz_vector_cross_product");
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

RealArray kaz_vector_orthogonalize(Reals aIn, Reals bIn) {
    const auto a = take<3>(aIn, "kaz_vector_orthogonalize");
    const auto b = take<3>(bIn, "kaz_vector_orthogonalize");
    const double d = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    return {b[0] - a[0] * d, b[1] - a[1] * d, b[2] - a[2] * d};
}

double kaz_vector_dot_product(Reals aIn, Reals bIn) {
    const auto a = take<3>(aIn, "kaz_vector_dot_product");
    const auto b = take<3>(bIn, "kaz_vector_dot_product");
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

RealArray kaz_vector_rotate(Reals vIn, Reals kIn, double theta) {
    const auto v = take<3>(vIn, "kaz_vector_rotate");
    const auto k = take<3>(kIn, "kaz_vector_rotate");
    const double c = rt::cos(theta);
    const double s = rt::sin(theta);
    // d restores the part of v along k that the cosine shrinks. Turning [1, 0, 1] a quarter turn
    // about z has c = 0, s = 1 and d = 1, giving [0, 1, 1].
    const double d = (1 - c) * (v[0] * k[0] + v[1] * k[1] + v[2] * k[2]);
    const double wx = k[1] * v[2] - k[2] * v[1];
    const double wy = k[2] * v[0] - k[0] * v[2];
    const double wz = k[0] * v[1] - k[1] * v[0];
    return {v[0] * c + k[0] * d + wx * s, v[1] * c + k[1] * d + wy * s, v[2] * c + k[2] * d + wz * s};
}

RealArray kaz_2d_to_3d_vector(Reals MIn, double fov, double aspect, double x, double y) {
    const auto M = take<11>(MIn, "kaz_2d_to_3d_vector");
    // Dividing by 360 rather than 180 gives half the field of view in radians: 90 degrees makes t
    // = 1.
    const double t = rt::tan((fov * 3.14159265358979) / 360);
    // Maps x from 0..1 to -1..1 before scaling, so x = 0.75 with t = 1 and aspect 2 gives h = 1. u
    // runs the other way, because y grows downward.
    const double h = (-(1 - 2 * x)) * t * aspect;
    const double u = (1 - 2 * y) * t;
    RealArray d(3);
    for (int i = 0; i < 3; ++i) d[i] = (M[i] + M[4 + i] * h) + M[8 + i] * u;
    const double l = rt::point_distance_3d(0, 0, 0, d[0], d[1], d[2]);
    if (rt::equal(l, 0)) return {1, 0, 0, 0};
    return {d[0] / l, d[1] / l, d[2] / l, l};
}
