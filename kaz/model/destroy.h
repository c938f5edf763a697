#pragma once
// The end of a loaded model's life.

// Writes "Destroying KAZ model <name>" to the debug output, releases every resource the load made
// (the submodels' vertex buffers, the paths of its node properties, its collision buffers; its
// lists, maps and grids go with the record) and removes the model from KAZ_modelList. Its textures
// stay registered until kaz_texture_delete_unused. The id is invalid afterwards; an id that names
// no model (never loaded, or destroyed before) does nothing. An empty record (a refused file) only
// leaves the list, with no message. Returns 0.
// Casts on other models may run beside it on other threads; those on this model end first, which is
// the caller's to order (kaz/collision/cast_ray.h).
int kaz_model_destroy(int model);
