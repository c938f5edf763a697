#include "collision/triangle_access.h"

#include <gtest/gtest.h>

#include <numeric>

#include "collision/cast_ray.h"
#include "model/model_record.h"
#include "runtime/buffer.h"
#include "runtime/report.h"
#include "tests/collision/collision_fixture.h"

namespace kaz_test {
namespace {

// Four triangles whose values are 0, 1, 2, ... in file order, so value k of triangle i is 12i + k.
std::vector<double> counting(int values) {
    std::vector<double> v(static_cast<std::size_t>(values));
    std::iota(v.begin(), v.end(), 0.0);
    return v;
}

class TriangleAccessTest : public ::testing::Test {
  protected:
    TriangleAccessTest() : model_(float_bytes(counting(48)), float_bytes(tree(-8, {1, 2, 3}, 16, 4, {0}))) {}
    rt::Buffer triangles() const { return model_.record().colTriBuffer; }
    CollisionModel model_;
};

TEST_F(TriangleAccessTest, BufferReadsTwelveValuesAndLeavesThePositionAfterTheRecord) {
    struct Case {
        double number;
        double first;
        int position;
    };
    for (const Case c : {Case{0, 0, 48}, Case{2, 24, 144}, Case{3, 36, 192}}) {
        const kaz::RealArray t = kaz__collision_get_triangle_buffer(triangles(), c.number);
        ASSERT_EQ(t.size(), 12u);
        for (std::size_t k = 0; k < 12; ++k) EXPECT_EQ(t[k], c.first + k) << "triangle " << c.number;
        EXPECT_EQ(rt::buffer_tell(triangles()), c.position) << "triangle " << c.number;
    }
}

TEST_F(TriangleAccessTest, NineValueScriptsReadTheVerticesOnly) {
    for (const auto read : {&kaz__collision_get_triangle_fast_buffer, &kaz__colision_get_triangle_fast}) {
        const kaz::RealArray t = read(triangles(), 2);
        ASSERT_EQ(t.size(), 9u);
        for (std::size_t k = 0; k < 9; ++k) EXPECT_EQ(t[k], 24.0 + k);
        EXPECT_EQ(rt::buffer_tell(triangles()), 144 - 12);
    }
}

TEST_F(TriangleAccessTest, BufferReadPastTheTableGivesZerosWithTheReport) {
    rt::LogCapture log;
    const kaz::RealArray t = kaz__collision_get_triangle_buffer(triangles(), 4);
    for (const double v : t) EXPECT_EQ(v, 0);
    EXPECT_TRUE(log.contains(rt::LogKind::error, rt::kReadOutsideBuffer));
}

TEST_F(TriangleAccessTest, OptimizeUnpacksExactlyTheBufferValues) {
    // Queries move both read positions; unpacking must not depend on them.
    kaz__collision_get_triangle_buffer(triangles(), 3);
    rt::buffer_seek(model_.record().colRegionBuffer, rt::buffer_seek_start, 12);
    EXPECT_EQ(kaz_collision_optimize(model_.id()), 0);
    const ModelRecord& r = model_.record();
    ASSERT_TRUE(r.colTriGrid && r.colRegionList);
    ASSERT_EQ(r.colTriGrid->size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        for (std::size_t k = 0; k < 12; ++k) EXPECT_EQ((*r.colTriGrid)[i][k], 12.0 * i + k);
    }
    EXPECT_EQ(*r.colRegionList, tree(-8, {1, 2, 3}, 16, 4, {0}));
    EXPECT_EQ(rt::buffer_get_size(r.colTriBuffer), 192) << "the buffers stay";
    EXPECT_EQ(kaz__collision_get_triangle_buffer(r.colTriBuffer, 1)[0], 12);
}

TEST_F(TriangleAccessTest, GridReadTruncatesTheNumberAndGivesZerosOutside) {
    model_.optimize();
    const ColTriGrid grid = *model_.record().colTriGrid;
    EXPECT_EQ(kaz__collision_get_triangle(grid, 2.9)[0], 24);
    EXPECT_EQ(kaz__collision_get_triangle(grid, 2.9)[11], 35);
    for (const double outside : {4.0, -1.0, 1e300}) {
        const kaz::RealArray t = kaz__collision_get_triangle(grid, outside);
        ASSERT_EQ(t.size(), 12u);
        for (const double v : t) EXPECT_EQ(v, 0) << "number " << outside;
    }
}

TEST(CollisionOptimizeTest, GridWidthFollowsValueSevenLimitedToTheBuffer) {
    struct Case {
        double stated;
        std::size_t width;
    };
    for (const Case c : {Case{2, 2u}, Case{4, 4u}, Case{1e9, 4u}, Case{-3, 0u}}) {
        const CollisionModel model(float_bytes(counting(48)),
                                   float_bytes(tree(-8, {0, 0, 0}, 1, c.stated, {0})));
        rt::LogCapture log;
        model.optimize();
        ASSERT_TRUE(model.record().colTriGrid) << "value 7 = " << c.stated;
        EXPECT_EQ(model.record().colTriGrid->size(), c.width) << "value 7 = " << c.stated;
        EXPECT_FALSE(log.contains(rt::LogKind::error, rt::kReadOutsideBuffer));
    }
}

TEST(CollisionOptimizeTest, ModelWithoutCollisionDataIsLeftUnchanged) {
    const CollisionModel model;
    EXPECT_EQ(kaz_collision_optimize(model.id()), 0);
    EXPECT_FALSE(model.record().colTriGrid || model.record().colRegionList);
    EXPECT_EQ(kaz_collision_optimize(-1), 0) << "an id naming no model";
}

TEST(CollisionOptimizeTest, SecondCallReplacesTheUnpackedForm) {
    const CollisionModel model(float_bytes(counting(12)), float_bytes(tree(-8, {0, 0, 0}, 1, 1, {0})));
    model.optimize();
    (*model.record().colTriGrid)[0][0] = 99;
    model.optimize();
    EXPECT_EQ((*model.record().colTriGrid)[0][0], 0);
}

TEST(CollisionOptimizeTest, QueriesLeaveTheBufferTwinOnlyBeforeUnpacking) {
    // One triangle across the z = 0 plane in a root leaf; a cast straight down through it.
    const std::vector<Triangle12> tri = {with_normal({0, 0, 0, 10, 0, 0, 0, 10, 0})};
    const CollisionModel model(triangle_records(tri), float_bytes(tree(-8, {0, 0, 0}, 16, 1, {1, 0})));
    // Change the buffers after unpacking: a public query that still read them would see it.
    model.optimize();
    for (const int zByte : {8, 20, 32})
        rt::buffer_poke(model.record().colTriBuffer, zByte, rt::buffer_f32, 1);
    const kaz::RealArray unpacked = kaz_collision_cast_ray(model.id(), 2, 2, 5, 2, 2, -5);
    const kaz::RealArray twin = kaz__collision_cast_ray_buffer(model.id(), 2, 2, 5, 2, 2, -5);
    EXPECT_EQ(unpacked[2], 0) << describe(unpacked);
    EXPECT_EQ(twin[2], 1) << describe(twin);
}

}  // namespace
}  // namespace kaz_test
