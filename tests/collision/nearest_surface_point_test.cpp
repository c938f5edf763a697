/*
 * Runs the nearest-surface-point search on small models whose answers are known, in the buffer
 * form and, for one test, the unpacked form too. The caller's struct carries the result: min is
 * the nearest point relative to the origin, scaled by 65535 / edge, and return is that point in
 * world units. The tests cover hits, ties, the distance limit, an empty leaf and a model with no
 * data.
 */
#include <kaz/collision/nearest_surface_point.h>

#include <gtest/gtest.h>

#include "tests/collision/collision_fixture.h"

namespace kaz_test {
namespace {

// One floor triangle A (0, 0, 0), B (100, 0, 0), C (0, 100, 0) relative to the origin (10, 20, 30).
CollisionData floor_data(double edge) {
    RegionTreeParams params;
    params.maxDepth = 2;
    params.maxTrianglesPerLeaf = 0;
    params.origin = {10, 20, 30};
    params.edge = edge;
    // Corners are in world space, the origin plus the local corner, so B's x is 10 + 100 = 110.
    const std::vector<Triangle9> tri = {{10, 20, 30, 110, 20, 30, 10, 120, 30}};
    return kaz_build_collision_data(tri, params);
}

TEST(NearestSurfacePointTest, PointAboveTheFaceProjectsOntoItForAnyEdge) {
    for (const double edge : {65535.0, 128.0, 1024.0}) {
        const CollisionModel model(floor_data(edge));
        for (const bool unpacked : {false, true}) {
            // Unpacking changes the model in place, so the buffer form has to be queried first.
            if (unpacked) model.optimize();
            NearestSurfacePoint v;
            v.minX = 7;
            EXPECT_EQ(kaz__model_find_nearest_point(model.id(), 30, 40, 35, v), 1);
            EXPECT_NEAR(v.returnX, 30, 1e-9) << "edge " << edge;
            EXPECT_NEAR(v.returnY, 40, 1e-9) << "edge " << edge;
            EXPECT_NEAR(v.returnZ, 30, 1e-9) << "edge " << edge;
            // The query is 20 from the origin in x, so an edge of 128 gives 20 * 65535 / 128,
            // about 10239.84.
            EXPECT_NEAR(v.minX, 20 * 65535 / edge, 1e-6) << "in the scaled space";
        }
    }
}

TEST(NearestSurfacePointTest, PointOnTheFaceComesBack) {
    const CollisionModel model(floor_data(65535));
    NearestSurfacePoint v;
    kaz__model_find_nearest_point(model.id(), 40, 50, 30, v);
    EXPECT_NEAR(v.returnX, 40, 1e-9);
    EXPECT_NEAR(v.returnY, 50, 1e-9);
    EXPECT_NEAR(v.returnZ, 30, 1e-9);
}

TEST(NearestSurfacePointTest, EmptyRegionGivesTheOrigin) {
    // The root -8 names the leaf at index 8, whose count is 0 and whose next value names leaf 8
    // again, so following it still finds no triangles.
    const CollisionModel model(float_bytes(tree(-8, {1, 2, 3}, 16, 0, {0, 8})),
                               float_bytes(tree(-8, {1, 2, 3}, 16, 0, {0, 8})));
    NearestSurfacePoint v;
    v.minX = v.minY = v.minZ = 5;
    EXPECT_EQ(kaz__model_find_nearest_point(model.id(), 4, 4, 4, v), 1);
    // The 5 set above must be cleared, or it would shift the returned point away from the origin.
    EXPECT_EQ(v.minX, 0);
    EXPECT_EQ(v.returnX, 1);
    EXPECT_EQ(v.returnY, 2);
    EXPECT_EQ(v.returnZ, 3);
}

// A root leaf over a floor (z = 0), a ceiling (z = 4, facing down) and a triangle 200000 units up,
// with an edge of 65535 (scale 1); the query point (2, 2, 2) lies 2 from the floor and the ceiling.
TEST(NearestSurfacePointTest, FirstListedOfEqualDistancesWinsAndFarTrianglesAreNeverTaken) {
    // The ceiling lists its corners in the opposite turn to the floor, to run counterclockwise
    // about its downward normal.
    const std::vector<Triangle12> triangles = {
        {0, 0, 0, 10, 0, 0, 0, 10, 0, 0, 0, 1},
        {0, 0, 4, 0, 10, 4, 10, 0, 4, 0, 0, -1},
        {0, 0, 200000, 10, 0, 200000, 0, 10, 200000, 0, 0, 1},
    };
    const struct {
        std::vector<double> leaf;
        double minX, minZ;  // the nearest point in the scaled space; 0, 0 when nothing was taken
    } cases[] = {{{2, 0, 1}, 2, 0}, {{2, 1, 0}, 2, 4}, {{1, 2}, 0, 0}, {{2, 2, 1}, 2, 4}};
    // A leaf is a count followed by triangle numbers, so {1, 2} lists only the far triangle,
    // 199998 away.
    for (const auto& c : cases) {
        const CollisionModel model(triangle_records(triangles),
                                   float_bytes(tree(-8, {100, 200, 300}, 65535, 3, c.leaf)));
        NearestSurfacePoint v;
        kaz__model_find_nearest_point(model.id(), 102, 202, 302, v);
        EXPECT_EQ(v.minX, c.minX) << describe(kaz::RealArray(c.leaf));
        EXPECT_EQ(v.minZ, c.minZ) << describe(kaz::RealArray(c.leaf));
        EXPECT_EQ(v.returnZ, 300 + c.minZ) << describe(kaz::RealArray(c.leaf));
    }
}

TEST(NearestSurfacePointTest, ModelWithoutCollisionData) {
    const CollisionModel none;
    NearestSurfacePoint v;
    EXPECT_EQ(kaz__model_find_nearest_point(none.id(), 4, 4, 4, v), 1);
    EXPECT_EQ(v.returnX, 0);
}

}  // namespace
}  // namespace kaz_test
