#pragma once
// The nearest point of one collision triangle to a point: the step each sphere query performs per
// triangle.
#include <array>

#include <kaz/math/real_array.h>
#include <kaz/runtime/numeric.h>

struct TriangleNearestPoint {
    std::array<double, 3> point{};  // q
    kaz::RealArray offset{};        // kaz_vector_normalize (p - q): [dir.x, dir.y, dir.z, length]
};

// p: a point in the space of the triangle's vertices; tri: a triangle's 12 values (A, B, C, n).
// The edges A-B, B-C, C-A are tried in that order; the first one that p lies outside of (the sign of
// n . ((W - U) x (p - U)) below -1e-10) gives q, p's projection onto that edge clamped to its ends.
// When p lies outside none, q is p projected onto the triangle's plane through C. A zero offset gives
// the offset [1, 0, 0, 0] (length 0), which the queries treat as out of reach. A zero-length edge
// never counts as outside, so its projection (which would divide by zero) is never made. Missing
// entries of a short argument read as 0.
TriangleNearestPoint kaz__collision_triangle_nearest_point(kaz::Reals p, kaz::Reals tri);

namespace kaz_collision {

// The projection parameter clamped to 0..1 exactly as the runtime's median (t, 0, 1) gives it: its
// sort of the three puts a t that is not above 0 (a NaN too) below the 0, so the middle is 0.
inline double clamp_to_edge(double t) {
    return 0 < t ? (1 < t ? 1.0 : t) : 0.0;
}

// q of kaz__collision_triangle_nearest_point, in place: tri[k] is the triangle's value k.
template <class Triangle>
void nearest_point_on_triangle(const double p[3], const Triangle& tri, double q[3]) {
    const double nx = tri[9], ny = tri[10], nz = tri[11];
    double rx = 0, ry = 0, rz = 0;
    for (int j = 0; j < 9; j += 3) {
        const int k = (j + 3) % 9;
        const double ux = tri[j], uy = tri[j + 1], uz = tri[j + 2];
        rx = p[0] - ux, ry = p[1] - uy, rz = p[2] - uz;
        const double ex = tri[k] - ux, ey = tri[k + 1] - uy, ez = tri[k + 2] - uz;
        const double cx = rz * ey - ry * ez, cy = rx * ez - rz * ex, cz = ry * ex - rx * ey;
        if (rt::less(rt::dot_product_3d(cx, cy, cz, nx, ny, nz), 0)) {
            const double ee = rt::sqr(ex) + rt::sqr(ey) + rt::sqr(ez);
            // An edge short enough for e . e to underflow can still be "outside" for a huge offset.
            const double t = ee > 0 ? clamp_to_edge(rt::dot_product_3d(ex, ey, ez, rx, ry, rz) / ee) : 0;
            q[0] = ux + ex * t;
            q[1] = uy + ey * t;
            q[2] = uz + ez * t;
            return;
        }
    }
    // r is p - C, from the last edge tried (C to A).
    const double d = rx * nx + ry * ny + rz * nz;
    q[0] = p[0] - nx * d;
    q[1] = p[1] - ny * d;
    q[2] = p[2] - nz * d;
}

// kaz_vector_normalize (p - q): the unit offset and its single-precision length, or (1, 0, 0) and 0
// when the length is 0 (within 1e-10).
struct Offset {
    double dir[3];
    double length;
};
inline Offset offset_from(const double p[3], const double q[3]) {
    const double v[3] = {p[0] - q[0], p[1] - q[1], p[2] - q[2]};
    const double l = rt::point_distance_3d(0, 0, 0, v[0], v[1], v[2]);
    if (rt::equal(l, 0)) return {{1, 0, 0}, 0};
    return {{v[0] / l, v[1] / l, v[2] / l}, l};
}

}  // namespace kaz_collision
