#pragma once
// Slope-aware sphere avoidance: pushes a sphere out of a model's collision triangles, steepest-up push
// first, turning pushes toward the up vector on slopes so that a sphere resting on a slope is lifted
// straight up instead of sliding down.
#include <kaz/math/real_array.h>

// Pass 1 finds, among the triangles of the region leaf that holds the start centre, those in contact
// (nearest point at a distance len with 0 < len <= radius) and ranks them by the upward share
// s = up . push / max (|push|, 0.00001) of their push (the move to distance radius). Pass 2 takes
// them highest share first (of shares within 1e-8, the one queued first), tests each again at the
// current centre and applies its push: along up with the length |push| / s when s > slopeMax, blended
// per axis from the plain push toward that by (s - slopeMin) / (slopeMax - slopeMin) when
// slopeMin < s <= slopeMax, plain otherwise. A share of 0 or less always gives the plain push (so a
// negative bound never divides by a zero or negative share). The first contact of pass 2 gives the
// normal (its dir). A triangle that a damaged leaf lists more than once is queued once, at its first
// listing, as a sound leaf lists it.
// Returns [x', y', z', nx, ny, nz, collided]; the normal is [0, 0, 1] when nothing was touched.
// Uses the unpacked form when the model has one and kaz__collision_avoid_slope_buffer otherwise.
// A model without collision data (or an id naming no model) gives the start centre, [0, 0, 1] and 0.
kaz::RealArray kaz_collision_avoid_slope(int model, double x, double y, double z, double radius, double xup,
                                         double yup, double zup, double slopeMin, double slopeMax);
// The same on the byte buffers; moves their read positions.
kaz::RealArray kaz__collision_avoid_slope_buffer(int model, double x, double y, double z, double radius,
                                                 double xup, double yup, double zup, double slopeMin,
                                                 double slopeMax);
