/*
 * Each test builds a model from raw float buffers, runs the optimize step, and compares the
 * unpacked triangle grid and region list in the model's record with the buffers they were read
 * from. The buffers outlive unpacking, so the tests can poke them afterwards to tell which storage
 * form a result came from. That works only if the poke follows the optimize call, since a later
 * call reads the buffers again.
 */
#include <kaz/collision/collision_optimize.h>

#include <gtest/gtest.h>

#include <kaz/collision/cast_ray.h>
#include <kaz/collision/triangle_access.h>
#include <kaz/model/model_record.h>
#include <kaz/runtime/buffer.h>
#include <kaz/runtime/report.h>
#include "tests/collision/collision_fixture.h"

namespace kaz_test {
namespace {

TEST(CollisionOptimizeTest, UnpacksExactlyTheBufferValuesWhateverTheReadPositions) {
    const CollisionModel model(float_bytes(counting(48)), float_bytes(tree(-8, {1, 2, 3}, 16, 4, {0})));
    const rt::Buffer triangles = model.record().colTriBuffer;
    // Queries move both read positions; unpacking must not depend on them.
    kaz__collision_get_triangle_buffer(triangles, 3);
    // Byte 12 is three floats in, so a read that continued from here would start at the fourth
    // value instead of the root.
    rt::buffer_seek(model.record().colRegionBuffer, rt::buffer_seek_start, 12);
    EXPECT_EQ(kaz_collision_optimize(model.id()), 0);
    const ModelRecord& r = model.record();
    ASSERT_TRUE(r.colTriGrid && r.colRegionList);
    ASSERT_EQ(r.colTriGrid->size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        // Twelve floats make one triangle record, so row 2 must hold 24 to 35.
        for (std::size_t k = 0; k < 12; ++k) EXPECT_EQ((*r.colTriGrid)[i][k], 12.0 * i + k);
    }
    EXPECT_EQ(*r.colRegionList, tree(-8, {1, 2, 3}, 16, 4, {0}));
    EXPECT_EQ(rt::buffer_get_size(r.colTriBuffer), 192) << "the buffers stay";
    EXPECT_EQ(kaz__collision_get_triangle_buffer(r.colTriBuffer, 1)[0], 12);
}

TEST(CollisionOptimizeTest, GridWidthFollowsValueSevenLimitedToTheBuffer) {
    struct Case {
        double stated;
        std::size_t width;
    };
    // The 48 floats hold four records: 2 is taken as stated, 1e9 is cut to 4, and -3 gives a grid
    // that exists but is empty.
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
    // Take this handle before the second call, which puts another grid in the record.
    const auto first = model.record().colTriGrid;
    rt::buffer_poke(model.record().colTriBuffer, 0, rt::buffer_f32, 99);
    model.optimize();
    EXPECT_NE(model.record().colTriGrid, first);
    EXPECT_EQ((*first)[0][0], 0) << "the first grid, which its holders keep, is left as it was";
    EXPECT_EQ((*model.record().colTriGrid)[0][0], 99);
}

TEST(CollisionOptimizeTest, QueriesLeaveTheBufferTwinOnlyBeforeUnpacking) {
    // One triangle across the z = 0 plane in a root leaf; a cast straight down through it.
    const std::vector<Triangle12> tri = {with_normal({0, 0, 0, 10, 0, 0, 0, 10, 0})};
    // The root value -8 points to the leaf list at value 8, where {1, 0} means one triangle,
    // number 0.
    const CollisionModel model(triangle_records(tri), float_bytes(tree(-8, {0, 0, 0}, 16, 1, {1, 0})));
    // Change the buffers after unpacking: a public query that still read them would see it.
    model.optimize();
    // Bytes 8, 20 and 32 are the z of the three corners; raising all to 1 keeps the plane level,
    // so the stored normal still fits.
    for (const int zByte : {8, 20, 32})
        rt::buffer_poke(model.record().colTriBuffer, zByte, rt::buffer_f32, 1);
    // The point (2, 2) is inside the triangle, since 2 + 2 is below 10, so the cast crosses it at
    // either height.
    const kaz::RealArray unpacked = kaz_collision_cast_ray(model.id(), 2, 2, 5, 2, 2, -5);
    const kaz::RealArray twin = kaz__collision_cast_ray_buffer(model.id(), 2, 2, 5, 2, 2, -5);
    EXPECT_EQ(unpacked[2], 0) << describe(unpacked);
    EXPECT_EQ(twin[2], 1) << describe(twin);
}

}  // namespace
}  // namespace kaz_test
