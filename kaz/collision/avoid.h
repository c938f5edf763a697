#pragma once
// Sphere avoidance: pushes a sphere out of a model's collision triangles.
#include <kaz/math/real_array.h>

// Examines, once each in leaf order, the triangles of the one region leaf that holds the start centre
// (x, y, z, model space). A triangle whose nearest point q lies at a distance len with
// 0 < len <= radius (tolerance 1e-10) pushes the centre to distance radius from q along the offset
// direction dir, before the next triangle is examined. Of the pushing triangles, the one whose push
// has the largest upward share (up . push / max (|push|, 0.00001); the up vector is not normalised)
// gives the normal, the later one of equal shares.
// Returns [x', y', z', nx, ny, nz, collided]: the corrected centre, the normal (the up vector as given
// when nothing pushed) and 1 or 0.
// Uses the unpacked form when the model has one and kaz__collision_avoid_buffer otherwise. A model
// without collision data (or an id naming no model) gives the start centre, the up vector and 0.
kaz::RealArray kaz_collision_avoid(int model, double x, double y, double z, double radius, double xup,
                                   double yup, double zup);
// The same on the byte buffers; moves their read positions.
kaz::RealArray kaz__collision_avoid_buffer(int model, double x, double y, double z, double radius, double xup,
                                           double yup, double zup);
