#pragma once
// Segment cast: the first point where a segment meets a model's collision triangles.
#include <kaz/collision/data/region_tree.h>
#include <kaz/math/real_array.h>

// Casts the segment from (x1, y1, z1) to (x2, y2, z2) (model space) through the region tree, depth
// first over the cells it enters, shortening the segment at every hit, so the nearest hit wins (of
// hits at the same point, the one examined first). A triangle is hit from either face at a parameter
// strictly between 0 and 1 (tolerance 1e-10) and inside or on its three edges (each edge value
// n . ((W - U) x (p - U)) at least -1e-10): a segment through an edge or a vertex that triangles
// share hits the first of them examined, so it cannot pass through a closed surface there. A
// segment that starts or ends on a triangle, or lies in its plane, does not hit it.
// Returns [x, y, z, nx, ny, nz]: the hit point and the triangle's stored normal, or the end point and
// (0, 0, 1) when nothing is hit. Uses the unpacked form when the model has one and
// kaz__collision_cast_ray_buffer otherwise. A model without collision data (or an id naming no model)
// gives the end point and (0, 0, 1). Damaged trees end: leaves and triangles named outside the stored
// data are skipped, a child deeper than kMaxRegionDepth levels is searched as an empty cell, and the
// walk stops after kaz_cast_ray_pass_limit passes with the nearest hit found in them.
kaz::RealArray kaz_collision_cast_ray(int model, double x1, double y1, double z1, double x2, double y2,
                                      double z2);
// The same on the byte buffers; moves their read positions as the runtime's reads of the values it
// uses would.
kaz::RealArray kaz__collision_cast_ray_buffer(int model, double x1, double y1, double z1, double x2,
                                              double y2, double z2);
