#pragma once
// Builds a model's collision data from a list of triangles: the triangle table and the region tree in
// exactly the byte layout of the model file's collision section (kaz/collision/triangle_access.h), for the
// content generator and for tests.
//
// The root cube is split into octants down to `maxDepth` levels, a cell being split only while it
// lists more than `maxTrianglesPerLeaf` triangles. A triangle is listed in every leaf whose cell,
// grown by `padding` on every side, it touches (kaz_tri_box_intersection). The sphere queries examine
// only the leaf that holds the sphere's centre, so `padding` should be at least the largest radius
// they are called with (a pushed sphere moves by up to its radius, so twice that is safer); the
// segment cast needs no padding. Leaf lists hold triangle numbers in ascending order.
//
// Every empty leaf is written as [0, R]: a count of 0 followed by the index R of the leaf list of the
// non-empty leaf whose cell centre is nearest, which the nearest-surface-point search redirects to.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct RegionTreeParams {
    // Levels of splitting below the root: 0 makes the root a single leaf. At most 20.
    int maxDepth = 6;
    // A cell with at most this many triangles is not split further.
    int maxTrianglesPerLeaf = 8;
    // Cells are grown by this much (model units) when triangles are placed in them.
    double padding = 0;
    // The root cube: minimum corner (model space) and edge. When not given, the cube is the bounding
    // box of the triangles grown by `padding`, its largest side taken as the edge (at least 1).
    std::optional<std::array<double, 3>> origin{};
    std::optional<double> edge{};
};

struct CollisionData {
    std::vector<std::uint8_t> triangles{};  // colTri records, 48 bytes each: the triangle block
    std::vector<std::uint8_t> regions{};    // the region tree's values as 32-bit floats
    // Input triangles that have no normal (zero area, or a coordinate that is not finite). They keep
    // their number in the table, with a zero normal, but no leaf lists them.
    std::vector<int> degenerate{};
    // Empty when the data were built; otherwise why not (nothing else is filled then).
    std::string error{};
};

// `triangles`: vertices A, B, C (9 values each, model space); triangle i keeps number i. The stored
// vertices are relative to the (single-precision) origin and the normal is the unit
// (B - A) x (C - A). Fails, with a message naming the culprit, for a bad parameter or when the tree
// or the table would hold more values than a 32-bit float counts exactly (2^24).
CollisionData kaz_build_collision_data(std::span<const std::array<double, 9>> triangles,
                                       const RegionTreeParams& params = {});
