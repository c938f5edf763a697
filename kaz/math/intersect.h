#pragma once
// Line intersection tests. Each returns the point where the line meets the surface, or std::nullopt
// where the script's result is the real 0 (no intersection). Vector arguments are read in entries 0-2
// only. Comparisons carry the tolerance 1e-10 as stated. Short arguments read as 0 past their end
// (reported, see vector.h).
#include <optional>

#include <kaz/math/real_array.h>

// The point of the segment lineStart..lineEnd on the plane through planePos with normal planeN (any
// length, either sense). Both ends belong to the segment (t from -1e-10 to 1 + 1e-10). nullopt for a
// segment parallel to the plane (|dir · n| at most 1e-10: also a segment in the plane, a zero-length
// segment or a zero normal) or one that does not reach it.
std::optional<kaz::RealArray> kaz_line_plane_intersection(kaz::Reals lineStart, kaz::Reals lineEnd,
                                                          kaz::Reals planePos, kaz::Reals planeN);

// The first point at or beyond the origin (ox, oy, oz) where the ray of direction (dx, dy, dz) meets
// the sphere of centre (cx, cy, cz) and radius r: the entry point from outside, the exit point from
// inside, the origin itself on the surface. nullopt when the ray misses or the sphere is behind.
// The direction is not normalised and the formula assumes unit length: with another length the
// point found is not on the sphere.
std::optional<kaz::RealArray> kaz_line_sphere_intersection2(double cx, double cy, double cz, double r,
                                                            double ox, double oy, double oz, double dx,
                                                            double dy, double dz);

// The point where the segment lineStart..lineEnd crosses the triangle triangle (12 entries: v0 0-2,
// v1 3-5, v2 6-8, normal 9-11, as a collision triangle). The ends are excluded (t strictly inside
// 1e-10..1 - 1e-10). Points on an edge or a vertex are inside. Hits count from either side, but only
// when v0, v1, v2 run counter-clockwise seen from where the normal points: with the normal reversed
// nothing is hit.
std::optional<kaz::RealArray> kaz_line_triangle_intersection(kaz::Reals lineStart, kaz::Reals lineEnd,
                                                             kaz::Reals triangle);
