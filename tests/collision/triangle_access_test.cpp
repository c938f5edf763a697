/*
 * Checks four ways of reading one triangle from a model's collision table: three take the byte
 * buffer and one takes the grid that optimize() makes. The fixture fills the table with
 * consecutive numbers, so a value alone shows which triangle and slot it came from. The tests of
 * in-range buffer reads also check the position the read leaves behind, because it is a side
 * effect on the shared buffer. Reads past the table are expected to give zeros.
 */
#include <kaz/collision/triangle_access.h>

#include <gtest/gtest.h>

#include <kaz/model/model_record.h>
#include <kaz/runtime/buffer.h>
#include <kaz/runtime/report.h>
#include "tests/collision/collision_fixture.h"

namespace kaz_test {
namespace {

// Four triangles whose values are 0, 1, 2, ... in file order, so value k of triangle i is 12i + k.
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
        // A record is twelve 4-byte floats, 48 bytes, so triangle 2 starts at byte 96 with value
        // 24 and ends at byte 144.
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
        // Nine floats from byte 96 end at 96 + 36 = 132, so the record's last three values stay
        // unread.
        EXPECT_EQ(rt::buffer_tell(triangles()), 144 - 12);
    }
}

TEST_F(TriangleAccessTest, BufferReadPastTheTableGivesZerosWithTheReport) {
    rt::LogCapture log;
    const kaz::RealArray t = kaz__collision_get_triangle_buffer(triangles(), 4);
    for (const double v : t) EXPECT_EQ(v, 0);
    EXPECT_TRUE(log.contains(rt::LogKind::error, rt::kReadOutsideBuffer));
}

TEST_F(TriangleAccessTest, GridReadTruncatesTheNumberAndGivesZerosOutside) {
    model_.optimize();
    const ColTriGrid grid = *model_.record().colTriGrid;
    EXPECT_EQ(kaz__collision_get_triangle(grid, 2.9)[0], 24);
    EXPECT_EQ(kaz__collision_get_triangle(grid, 2.9)[11], 35);
    // 4 is the first number past four triangles, and 1e300 fits no integer type, so its range
    // matters before any conversion.
    for (const double outside : {4.0, -1.0, 1e300}) {
        const kaz::RealArray t = kaz__collision_get_triangle(grid, outside);
        ASSERT_EQ(t.size(), 12u);
        for (const double v : t) EXPECT_EQ(v, 0) << "number " << outside;
    }
}

}  // namespace
}  // namespace kaz_test
