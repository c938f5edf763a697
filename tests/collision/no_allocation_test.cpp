// The collision queries allocate nothing per query, in either storage form. Results are returned
// inline; a slope avoidance with more contacts than its lists hold inline takes room its thread
// keeps, so only the first such query on a thread allocates. The segment cast's index is made where
// the data come in (the load, kaz_collision_optimize), never by a cast.
#include <gtest/gtest.h>

#include <random>

#include <kaz/collision/avoid.h>
#include <kaz/collision/avoid_slope.h>
#include <kaz/collision/cast_ray.h>
#include <kaz/collision/nearest_surface_point.h>
#include "tests/collision/collision_fixture.h"
#include "tests/support/allocation_counter.h"

namespace kaz_test {
namespace {

// Runs each query once on seeded inputs; the sum keeps the results in use.
double run_queries(int model, std::uint32_t seed, int count) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> coord(0, 200), height(-5, 30), step(-20, 20);
    double sum = 0;
    for (int n = 0; n < count; ++n) {
        const double x = coord(rng), y = coord(rng), z = height(rng);
        sum += kaz_collision_cast_ray(model, x, y, z, x + step(rng), y + step(rng), z - 30)[2];
        sum += kaz_collision_cast_ray(model, x, y, 40, 200 - x, 200 - y, -10)[2];
        sum += kaz_collision_avoid(model, x, y, z / 4, 8, 0, 0, 1)[2];
        sum += kaz_collision_avoid_slope(model, x, y, z / 4, 8, 0, 0, 1, 0.75, 0.85)[2];
        NearestSurfacePoint v;
        kaz__model_find_nearest_point(model, x, y, z, v);
        sum += v.returnZ;
    }
    return sum;
}

TEST(CollisionAllocationTest, QueriesAllocateNothingInEitherForm) {
    const CollisionData data = seeded_level_data(13, 20, 200, 6, 4, 10);
    ASSERT_TRUE(data.error.empty());
    const CollisionModel model(data);
    for (const bool unpacked : {false, true}) {
        if (unpacked) model.optimize();
        ASSERT_NE(model.record().castIndex.index, nullptr) << "the casts take the index's road";
        const kaz::test::AllocationWindow window;
        const double sum = run_queries(model.id(), 21, 200);
        EXPECT_EQ(window.count(), 0) << (unpacked ? "unpacked" : "buffer") << " form (" << sum << ")";
    }
}

// 100 floors stacked 0.02 apart under the sphere: every one is in contact, more than the slope
// avoidance keeps inline.
TEST(CollisionAllocationTest, ManyContactsAllocateOnlyOnTheFirstQueryOfAThread) {
    std::vector<Triangle9> floors;
    for (int i = 0; i < 100; ++i)
        floors.push_back({-50, -50, -0.02 * i, 50, -50, -0.02 * i, -50, 50, -0.02 * i});
    RegionTreeParams params;
    params.maxDepth = 0;
    const CollisionModel model(kaz_build_collision_data(floors, params));
    for (const bool unpacked : {false, true}) {
        if (unpacked) model.optimize();
        const kaz::RealArray first = kaz_collision_avoid_slope(model.id(), 0, 0, 5, 8, 0, 0, 1, 0.75, 0.85);
        EXPECT_EQ(first[6], 1);
        const kaz::test::AllocationWindow window;
        for (int n = 0; n < 20; ++n)
            kaz_collision_avoid_slope(model.id(), n * 0.1, 0, 5, 8, 0, 0, 1, 0.75, 0.85);
        EXPECT_EQ(window.count(), 0) << (unpacked ? "unpacked" : "buffer");
    }
}

}  // namespace
}  // namespace kaz_test
