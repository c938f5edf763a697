#pragma once
// The global light list KAZ_lights and ambient colour KAZ_ambientColor (kaz/model/globals.h), read by the
// lit model shaders.
//
// KAZ_lights holds 8 values per light: x, y, z, w, then r, g, b, intensity.
//   w > 0: point light at x, y, z of range w, colour rgb times intensity;
//   w = 0: directional light travelling along x, y, z (a unit vector, stored as given);
//   w < 0: cone light at x, y, z of range -w; the second four values are then its unit axis and the
//          cosine of its cut-off angle; it is white.
// A light's id is the position of its first value (0, 8, 16, ...), valid until kaz_light_clear. The
// empty list is [0]. Array arguments are read at elements 0 to 2 only (a missing element reads 0).
// sh_kaz_vertex_shading uses the first 4 lights, the other lit shaders the first 16.
#include <kaz/math/real_array.h>

// Empties the list to [0]; the ambient colour stays.
void kaz_light_clear();
// Appends a point light (a range of 0 makes it directional, a negative one a cone light) and returns
// its id.
int kaz_light_add_point(kaz::Reals position, double range, kaz::Reals colour, double intensity);
// Appends a directional light and returns its id.
int kaz_light_add_direction(kaz::Reals direction, kaz::Reals colour, double intensity);
// Appends the node lights of a model (in node order, in the model's coordinates, not linked to it)
// and sets the ambient colour to the model's. A model id that names no loaded model changes nothing.
void kaz_light_add_lights_from_model(int model);
// Moves a light: writes its x, y, z; its other values stay. An id that is not the first position of
// a light in the list changes nothing.
void kaz_light_set_pos(int light, kaz::Reals position);
