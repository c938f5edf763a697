#pragma once
// Nearest-surface-point search: the point of a model's collision surface nearest to a point, searched
// among the triangles of one region leaf.

// The caller's variables that the search fills.
struct NearestSurfacePoint {
    // The nearest point found, in the scaled space (origin at the region origin, the root cube
    // spanning 0 to 65535 on each axis); 0, 0, 0 when no triangle was taken.
    double minX = 0, minY = 0, minZ = 0;
    // The answer in model space: origin + min / scale (the region origin when nothing was taken).
    double returnX = 0, returnY = 0, returnZ = 0;
};

// Searches the leaf that holds (x, y, z) (model space), or, when that leaf is empty, the leaf it
// names (kaz__collision_get_nearest_region), and keeps the nearest point of its triangles that lies
// nearer than 99999 scaled units, the first listed of equally near ones (tolerance 1e-10).
// Distances are measured in the scaled space, scale = 65535 / edge: the lookup descends in the tree's
// own units and the triangles' vertices are scaled as they are read, so the answer is consistent for
// any edge (with an edge of 65535 the scale is 1). Reads the unpacked form when the model has one and
// the buffers otherwise. A model without collision data leaves min at 0 and return at 0. Returns 1.
double kaz__model_find_nearest_point(int model, double x, double y, double z, NearestSurfacePoint& caller);
