#pragma once
// Triangle / axis-aligned box overlap (the separating-axis test of Akenine-Möller, 2001).
#include <kaz/math/real_array.h>

// 1 when the triangle triVerts (entries 0-8: three vertices; further entries such as a collision
// triangle's normal are ignored; either winding) and the box of centre (cx, cy, cz) and half extents
// (hx, hy, hz) share a point, touching included, 0 when an axis separates them. A gap of at most
// 1e-10 counts as touching. Half extents 0 test a single point. A degenerate triangle (a point or a
// line) is decided by the edge and box-axis tests alone.
double kaz_tri_box_intersection(double cx, double cy, double cz, double hx, double hy, double hz,
                                kaz::Reals triVerts);
