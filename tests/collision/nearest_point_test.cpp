/*
 * Checks the nearest point on a single triangle against answers worked out by hand. A triangle is
 * twelve reals, corners A, B, C and then the normal n; the result holds the point and an offset, a
 * unit direction followed by its length. A table covers the placements, and two more tests pin the
 * direction.
 */
#include <kaz/collision/triangle_nearest_point.h>

#include <gtest/gtest.h>

#include "tests/collision/collision_fixture.h"

namespace kaz_test {
namespace {

TEST(TriangleNearestPointTest, Placements) {
    const Triangle12 floor = {0, 0, 0, 10, 0, 0, 0, 10, 0, 0, 0, 1};
    struct Case {
        const char* what;
        Triangle12 tri;
        std::array<double, 3> p, q;
        double len;
    };
    // In the two-edge case A-B clamps the point to B, 0.5001 away, while B-C passes about 0.36
    // away.
    const std::vector<Case> cases = {
        {"above the inside", floor, {2, 2, 0.5}, {2, 2, 0}, 0.5},
        {"below the inside", floor, {2, 2, -3}, {2, 2, 0}, 3},
        {"outside A-B", floor, {4, -2, 0}, {4, 0, 0}, 2},
        {"beyond vertex B, clamped", floor, {13, -4, 0}, {10, 0, 0}, 5},
        // The first outside edge decides although B-C passes nearer.
        {"outside two edges",
         {0, 0, 0, 10, 0, 0, 11, 1, 0, 0, 0, 1},
         {10.5, -0.01, 0},
         {10, 0, 0},
         0.50009999},
        {"a zero normal never projects", {0, 0, 0, 10, 0, 0, 0, 10, 0, 0, 0, 0}, {2, 2, 4}, {2, 2, 4}, 0},
        // Clockwise about n: a point over the inside is outside A-B.
        {"wound clockwise", {0, 0, 0, 0, 10, 0, 10, 0, 0, 0, 0, 1}, {2, 3, 1}, {0, 3, 0}, 2.23606798},
        {"a point triangle", {1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 1}, {1, 1, 5}, {1, 1, 1}, 4},
    };
    for (const Case& c : cases) {
        const TriangleNearestPoint r = kaz__collision_triangle_nearest_point(c.p, c.tri);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(r.point[k], c.q[k], 1e-12) << c.what;
        // Looser than the point's tolerance because some lengths are rounded to eight decimals,
        // such as 2.23606798 for the root of 5.
        EXPECT_NEAR(r.offset[3], c.len, 1e-6) << c.what;
    }
}

TEST(TriangleNearestPointTest, ZeroOffsetFallsBackToTheXAxis) {
    const Triangle12 floor = {0, 0, 0, 10, 0, 0, 0, 10, 0, 0, 0, 1};
    const TriangleNearestPoint r = kaz__collision_triangle_nearest_point(kaz::RealArray{2, 2, 0}, floor);
    EXPECT_EQ(r.offset, (kaz::RealArray{1, 0, 0, 0}));
}

TEST(TriangleNearestPointTest, BehindTheFaceTheDirectionIsMinusN) {
    const Triangle12 floor = {0, 0, 0, 10, 0, 0, 0, 10, 0, 0, 0, 1};
    const TriangleNearestPoint r = kaz__collision_triangle_nearest_point(kaz::RealArray{2, 2, -0.5}, floor);
    // The direction runs from the surface to the query: (0, 0, -0.5) divided by its length 0.5.
    EXPECT_EQ(r.offset[2], -1);
}

}  // namespace
}  // namespace kaz_test
