#include "collision/nearest_surface_point.h"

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
    const std::vector<Triangle9> tri = {{10, 20, 30, 110, 20, 30, 10, 120, 30}};
    return kaz_build_collision_data(tri, params);
}

TEST(NearestSurfacePointTest, PointAboveTheFaceProjectsOntoItForAnyEdge) {
    for (const double edge : {65535.0, 128.0, 1024.0}) {
        const CollisionModel model(floor_data(edge));
        for (const bool unpacked : {false, true}) {
            if (unpacked) model.optimize();
            NearestSurfacePoint v;
            v.minX = 7;
            EXPECT_EQ(kaz__model_find_nearest_point(model.id(), 30, 40, 35, v), 1);
            EXPECT_NEAR(v.returnX, 30, 1e-9) << "edge " << edge;
            EXPECT_NEAR(v.returnY, 40, 1e-9) << "edge " << edge;
            EXPECT_NEAR(v.returnZ, 30, 1e-9) << "edge " << edge;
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
    const CollisionModel model(float_bytes(tree(-8, {1, 2, 3}, 16, 0, {0, 8})),
                               float_bytes(tree(-8, {1, 2, 3}, 16, 0, {0, 8})));
    NearestSurfacePoint v;
    v.minX = v.minY = v.minZ = 5;
    EXPECT_EQ(kaz__model_find_nearest_point(model.id(), 4, 4, 4, v), 1);
    EXPECT_EQ(v.minX, 0);
    EXPECT_EQ(v.returnX, 1);
    EXPECT_EQ(v.returnY, 2);
    EXPECT_EQ(v.returnZ, 3);
}

TEST(NearestSurfacePointTest, ModelWithoutCollisionData) {
    const CollisionModel none;
    NearestSurfacePoint v;
    EXPECT_EQ(kaz__model_find_nearest_point(none.id(), 4, 4, 4, v), 1);
    EXPECT_EQ(v.returnX, 0);
}

}  // namespace
}  // namespace kaz_test
