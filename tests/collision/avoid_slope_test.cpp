#include <kaz/collision/avoid_slope.h>

#include <gtest/gtest.h>

#include <cmath>

#include "tests/collision/collision_fixture.h"

namespace kaz_test {
namespace {

kaz::RealArray slope(const CollisionModel& m, const std::string& what, std::array<double, 3> c, double radius,
                     double slopeMin = 0.75, double slopeMax = 0.85) {
    return every_path(
        m, what,
        [&](int id) {
            return kaz_collision_avoid_slope(id, c[0], c[1], c[2], radius, 0, 0, 1, slopeMin, slopeMax);
        },
        [&](int id) {
            return kaz__collision_avoid_slope_buffer(id, c[0], c[1], c[2], radius, 0, 0, 1, slopeMin,
                                                     slopeMax);
        });
}

CollisionModel leaf_model(const std::vector<Triangle12>& tris) {
    std::vector<double> body = {static_cast<double>(tris.size())};
    for (std::size_t i = 0; i < tris.size(); ++i) body.push_back(static_cast<double>(i));
    return CollisionModel(triangle_records(tris),
                          float_bytes(tree(-8, {0, 0, 0}, 64, static_cast<double>(tris.size()), body)));
}

// Large triangles whose insides hold every centre used here.
const Triangle12 kFloor = {-50, -50, 0, 150, -50, 0, -50, 150, 0, 0, 0, 1};
const Triangle12 kWall = {1, -50, -50, 1, 150, -50, 1, -50, 150, 1, 0, 0};

// A plane through the origin rising along x at the given angle, as one large triangle.
Triangle12 ramp(double degrees) {
    const double a = degrees * M_PI / 180;
    const double c = std::cos(a), s = std::sin(a);
    return with_normal({-50 * c, -50, -50 * s, 150 * c, -50, 150 * s, -50 * c, 150, -50 * s});
}

TEST(AvoidSlopeTest, FloorLiftsStraightUp) {
    const CollisionModel m = leaf_model({kFloor});
    const kaz::RealArray r = slope(m, "floor", {2, 3, 5}, 8);
    EXPECT_NEAR(r[2], 8, 1e-12);
    EXPECT_EQ(r[0], 2);
    EXPECT_EQ(r[1], 3);
    EXPECT_NEAR(r[5], 1, 1e-6);
    EXPECT_EQ(r[6], 1);
}

TEST(AvoidSlopeTest, ThirtyDegreeSlopeLiftsVerticallyToTheRadius) {
    const Triangle12 t = ramp(30);
    const CollisionModel m = leaf_model({t});
    const kaz::RealArray r = slope(m, "30 degrees", {0, 0, 3}, 8);
    EXPECT_EQ(r[0], 0) << "no sliding";
    EXPECT_EQ(r[1], 0);
    // Distance from the plane: n . p.
    const double d = r[0] * t[9] + r[1] * t[10] + r[2] * t[11];
    EXPECT_NEAR(d, 8, 1e-5);
    EXPECT_NEAR(r[3], t[9], 1e-6) << "the slope's direction, not up";
    EXPECT_NEAR(r[5], t[11], 1e-6);
}

TEST(AvoidSlopeTest, ShareBetweenTheBoundsBlendsPerAxis) {
    // A 35-degree slope: share cos 35 = 0.819, between 0.75 and 0.85.
    const Triangle12 t = ramp(35);
    const CollisionModel m = leaf_model({t});
    const double start[3] = {0, 0, 3};
    const double depth = 8 - start[2] * t[11];  // how far inside the radius the centre lies
    double push[3];
    for (int k = 0; k < 3; ++k) push[k] = t[9 + k] * depth;
    const double c = std::sqrt(push[0] * push[0] + push[1] * push[1] + push[2] * push[2]);
    const double s = push[2] / c;
    ASSERT_GT(s, 0.75);
    ASSERT_LT(s, 0.85);
    const double amount = (s - 0.75) / (0.85 - 0.75);
    const double up[3] = {0, 0, 1};
    const kaz::RealArray r = slope(m, "35 degrees", {start[0], start[1], start[2]}, 8);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(r[k], start[k] + push[k] + (up[k] * (c / s) - push[k]) * amount, 1e-5) << "axis " << k;
    }
}

TEST(AvoidSlopeTest, FloorBeforeWallAndTheWallOnlyIfStillTouched) {
    const CollisionModel m = leaf_model({kWall, kFloor});
    const kaz::RealArray r = slope(m, "floor and wall", {1.5, 0, 5}, 8);
    EXPECT_NEAR(r[5], 1, 1e-6) << "the floor ranks first and gives the normal";
    EXPECT_NEAR(r[2], 8, 1e-12);
    EXPECT_NEAR(r[0], 9, 1e-12) << "the wall is still touched after the lift";
    EXPECT_EQ(r[6], 1);
}

TEST(AvoidSlopeTest, NoContactGivesTheStartAndUp) {
    const CollisionModel m = leaf_model({kFloor});
    for (const double radius : {1.0, 0.0, -2.0, std::nan("")}) {
        EXPECT_EQ(slope(m, "radius " + std::to_string(radius), {1, 2, 5}, radius),
                  (kaz::RealArray{1, 2, 5, 0, 0, 1, 0}));
    }
    const CollisionModel none;
    EXPECT_EQ(kaz_collision_avoid_slope(none.id(), 1, 2, 3, 8, 0, 0, 1, 0.75, 0.85),
              (kaz::RealArray{1, 2, 3, 0, 0, 1, 0}));
}

TEST(AvoidSlopeTest, BoundsThatGiveNoDivisionByAZeroShare) {
    const CollisionModel m = leaf_model({kWall});
    // A wall push has share 0; negative bounds must leave it plain and finite.
    const kaz::RealArray r = slope(m, "negative bounds", {3, 0, 0}, 8, -0.5, -0.1);
    EXPECT_NEAR(r[0], 9, 1e-12);
    EXPECT_EQ(r[2], 0);
    // Equal bounds: no blending, a vertical floor push.
    const CollisionModel floor = leaf_model({kFloor});
    EXPECT_NEAR(slope(floor, "equal bounds", {0, 0, 5}, 8, 0.8, 0.8)[2], 8, 1e-12);
}

TEST(AvoidSlopeTest, EqualSharesComeOutInQueueOrder) {
    // Two floors at the same height: the one queued first resolves and gives the normal; the second
    // is then out of reach.
    const Triangle12 a = kFloor;
    Triangle12 b = a;
    b[11] = 1;
    const CollisionModel m = leaf_model({a, b});
    const kaz::RealArray r = slope(m, "tie", {0, 0, 5}, 8);
    EXPECT_NEAR(r[2], 8, 1e-12) << "pushed once";
}

// A damaged leaf: the same touching triangle listed many times (a sound tree lists it once).
CollisionModel repeated_leaf_model(const std::vector<Triangle12>& tris, const std::vector<int>& numbers) {
    std::vector<double> body = {static_cast<double>(numbers.size())};
    for (const int number : numbers) body.push_back(number);
    return CollisionModel(triangle_records(tris),
                          float_bytes(tree(-8, {0, 0, 0}, 64, static_cast<double>(tris.size()), body)));
}

TEST(AvoidSlopeTest, ATriangleListedManyTimesActsAsListedOnce) {
    // Large enough that a queue scanning all its entries per removal would take many seconds.
    constexpr int kCopies = 200000;
    std::vector<int> repeated(kCopies, 1);
    repeated.insert(repeated.begin() + kCopies / 2, 0);
    const CollisionModel once = repeated_leaf_model({kWall, kFloor}, {1, 0});
    const CollisionModel many = repeated_leaf_model({kWall, kFloor}, repeated);
    for (const std::array<double, 3> centre : {std::array<double, 3>{1.5, 0, 5}, {4, 0, 3}}) {
        const std::string what = "centre " + std::to_string(centre[0]);
        EXPECT_EQ(slope(many, what + " repeated", centre, 8), slope(once, what + " once", centre, 8));
    }
}

}  // namespace
}  // namespace kaz_test
