#pragma once
// The nearest point of one collision triangle to a point: the step each sphere query performs per
// triangle.
#include <array>

#include "math/real_array.h"

struct TriangleNearestPoint {
    std::array<double, 3> point{};  // q
    kaz::RealArray offset{};        // kaz_vector_normalize (p - q): [dir.x, dir.y, dir.z, length]
};

// p: a point in the space of the triangle's vertices; tri: a triangle's 12 values (A, B, C, n).
// The edges A-B, B-C, C-A are tried in that order; the first one that p lies outside of (the sign of
// n . ((W - U) x (p - U)) below -1e-10) gives q, p's projection onto that edge clamped to its ends.
// When p lies outside none, q is p projected onto the triangle's plane through C. A zero offset gives
// the offset [1, 0, 0, 0] (length 0), which the queries treat as out of reach. A zero-length edge
// never counts as outside, so its projection (which would divide by zero) is never made.
TriangleNearestPoint kaz__collision_triangle_nearest_point(kaz::Reals p, kaz::Reals tri);
