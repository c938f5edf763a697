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
//
// Threads. The toolkit is made to be called by one thread at a time, except for these casts:
// - A cast in the unpacked form (a model after kaz_collision_optimize) only reads the model, so any
//   number of threads may cast at once, on one model or on several.
// - A cast in the buffer form (a model not unpacked, and kaz__collision_cast_ray_buffer always) moves
//   its buffers' read positions: such a model is cast by one thread at a time, and nothing else uses
//   its buffers meanwhile. Casts on other models may run beside it.
// - While casts run, the toolkit's other calls, still one at a time, may load models
//   (kaz_model_load), optimize and destroy models that are not being cast (kaz_collision_optimize,
//   kaz_model_destroy), and make, use and delete byte buffers other than theirs
//   (kaz/runtime/buffer.h): a cast finds its model and its buffers while others are listed and
//   removed. No other call is promised to be safe beside a cast.
// - Changing or destroying the model being cast is the caller's to order (joining the casting
//   threads first, say): kaz_collision_optimize or kaz_model_destroy of it, writes to its collision
//   buffers or to its record, and kaz_init. A thread casts on a model only after the model's load
//   (and kaz_collision_optimize, for the unpacked form) has returned and its id was handed over in a
//   way that orders them (the thread's start, a mutex, a release store read with acquire).
kaz::RealArray kaz_collision_cast_ray(int model, double x1, double y1, double z1, double x2, double y2,
                                      double z2);
// The same on the byte buffers; moves their read positions as the runtime's reads of the values it
// uses would, so one thread at a time casts on a model this way (see above).
kaz::RealArray kaz__collision_cast_ray_buffer(int model, double x1, double y1, double z1, double x2,
                                              double y2, double z2);
