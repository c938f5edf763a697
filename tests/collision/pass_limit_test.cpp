// The cast's walk is bounded by the size of the tree, which no sound tree's walk comes near, instead
// of 1000 passes: on the workloads' level split 10 levels deep down to 2 triangles a leaf, a long
// cast that needed more than 1000 passes stopped early and reported no hit (999 of the 1000 hit).
#include <gtest/gtest.h>

#include <kaz/collision/cast_ray.h>
#include "tests/collision/collision_fixture.h"
#include "tests/collision/literal_collision.h"
#include "tools/workloads/level_workloads.h"

namespace kaz_test {
namespace {

TEST(CastRayPassLimitTest, EveryLongCastOnADeepTreeHits) {
    const kaz::bench::LevelMesh mesh;
    RegionTreeParams params;
    params.maxDepth = 10;
    params.maxTrianglesPerLeaf = 2;
    params.padding = 0;
    const CollisionData data = kaz_build_collision_data(mesh.triangles(), params);
    ASSERT_TRUE(data.error.empty()) << data.error;
    const CollisionModel model(data);
    model.optimize();
    const std::vector<kaz::bench::Segment> casts = kaz::bench::w2_long_casts();
    const double* origin = model.record().colRegionList->data() + 1;
    int hits = 0, hitsIn1000Passes = 0;
    for (const kaz::bench::Segment& c : casts) {
        const auto [x1, y1, z1] = c.from;
        const auto [x2, y2, z2] = c.to;
        const kaz::RealArray got = kaz_collision_cast_ray(model.id(), x1, y1, z1, x2, y2, z2);
        const kaz::RealArray want =
            kaz_literal::cast_ray(model.id(), x1, y1, z1, x2, y2, z2, kaz_literal::kUnlimitedPasses);
        ASSERT_EQ(got, want);
        const auto missed = [&](const kaz::RealArray& r) {
            for (int k = 0; k < 3; ++k) {
                if (r[k] != (c.to[k] - origin[k]) + origin[k]) return false;
            }
            return true;
        };
        hits += missed(got) ? 0 : 1;
        hitsIn1000Passes += missed(kaz_literal::cast_ray(model.id(), x1, y1, z1, x2, y2, z2, 1000)) ? 0 : 1;
    }
    EXPECT_EQ(hits, 1000);
    EXPECT_EQ(hitsIn1000Passes, 999) << "the old bound of 1000 passes";
}

}  // namespace
}  // namespace kaz_test
