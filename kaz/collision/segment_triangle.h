#pragma once
// The segment cast's test of one triangle, shared by the cast and by every check of it (the tests'
// loop over all triangles), so there is one statement of the rule.
#include <kaz/runtime/numeric.h>

namespace kaz_collision {

// Whether the segment from s to e (d = e - s, component by component) meets the triangle: tri[k] is
// its value k (vertices T0, T1, T2, then the unit normal n). The segment crosses the triangle's plane
// at t = n . (T0 - s) / n . d, which must lie strictly between 0 and 1 (tolerance 1e-10; a segment
// parallel to the plane, n . d within 1e-10 of 0, never meets it), either face; the crossing point
// p = s + d t must lie inside or on all three edges: n . ((Tk - Tj) x (p - Tj)) at least -1e-10 for
// the edges (T0, T1), (T1, T2), (T2, T0). A closed triangle, so that a segment through an edge or a
// vertex that triangles share meets the first of them tested. On a hit, p is written.
namespace detail {
// n . ((w - u) x (p - u)), its components in the cast's order.
inline double edge_value(const double n[3], const double u[3], const double w[3], const double p[3]) {
    const double ax = p[0] - u[0], ay = p[1] - u[1], az = p[2] - u[2];
    const double bx = w[0] - u[0], by = w[1] - u[1], bz = w[2] - u[2];
    return rt::dot_product_3d(n[0], n[1], n[2], by * az - bz * ay, bz * ax - bx * az, bx * ay - by * ax);
}
}  // namespace detail

template <class Triangle>
bool segment_meets_triangle(const double s[3], const double d[3], const Triangle& tri, double p[3]) {
    const double n[3] = {tri[9], tri[10], tri[11]};
    const double den = rt::dot_product_3d(n[0], n[1], n[2], d[0], d[1], d[2]);
    if (rt::equal(den, 0)) return false;
    const double t0[3] = {tri[0], tri[1], tri[2]};
    const double t = rt::dot_product_3d(n[0], n[1], n[2], t0[0] - s[0], t0[1] - s[1], t0[2] - s[2]) / den;
    if (!rt::greater(t, 0) || !rt::less(t, 1)) return false;
    // s + d t is the runtime's lerp (s, e, t).
    const double q[3] = {s[0] + d[0] * t, s[1] + d[1] * t, s[2] + d[2] * t};
    const double t1[3] = {tri[3], tri[4], tri[5]}, t2[3] = {tri[6], tri[7], tri[8]};
    if (rt::less(detail::edge_value(n, t0, t1, q), 0)) return false;
    if (rt::less(detail::edge_value(n, t1, t2, q), 0)) return false;
    if (rt::less(detail::edge_value(n, t2, t0, q), 0)) return false;
    p[0] = q[0];
    p[1] = q[1];
    p[2] = q[2];
    return true;
}

}  // namespace kaz_collision
