#pragma once
// The unpacking of a model's collision data from the buffers it was loaded into (the triangle table
// and region tree of kaz/collision/triangle_access.h) into the unpacked form the queries prefer.

// Unpacks the model's two collision buffers into colTriGrid (width = region value 7, read from the
// buffer whatever its read position) and colRegionList (one entry per 4 bytes of the region buffer).
// The buffers and their bytes are left unchanged. A model without collision data, or an id that names
// no model, is left unchanged. A second call replaces the earlier grid and list. The grid is never
// wider than the triangle buffer holds records: a region value 7 that is larger, negative or not a
// number is limited to what the buffer holds (columns past the buffer would only read zeros).
// Also makes what the segment cast precomputes about the unpacked form (kaz/collision/cast_index.h); it
// serves while the record holds the grid and list made here. Returns 0.
// Casts on other models may run beside it on other threads, but none on this one: ordering them is
// the caller's (kaz/collision/cast_ray.h).
int kaz_collision_optimize(int model);
