/*
 * Checks the scripts that set or add to the runtime's world matrix, and the one that places a
 * billboard. The tests call a script, then send known points through the matrix with world_of and
 * compare where they land, or look at the matrix elements themselves. That matrix is global state
 * shared by the tests, so the fixture gives it a known start and puts the identity back
 * afterwards.
 */
#include <kaz/model/transform.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <kaz/runtime/matrices.h>

namespace {

using Point = std::array<double, 3>;

// The world matrix starts from a skewed, translated value, so a script that leaves it alone fails.
class TransformTest : public ::testing::Test {
  protected:
    void SetUp() override {
        rt::matrix_set(rt::matrix_world, rt::matrix_build(7, -3, 2, 10, 20, 30, 2, 3, 4));
    }
    void TearDown() override { rt::matrix_set(rt::matrix_world, rt::matrix_build_identity()); }

    static Point world_of(const Point& p) {
        const auto r = rt::matrix_transform_vertex(rt::matrix_get(rt::matrix_world), p[0], p[1], p[2]);
        return {r[0], r[1], r[2]};
    }
};

void expect_near(const Point& actual, const Point& expected, const std::string& what) {
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(actual[k], expected[k], 1e-6) << what << ", axis " << k;
}

void expect_matrix_near(const rt::Matrix& actual, const rt::Matrix& expected, double tolerance = 1e-6) {
    for (int k = 0; k < 16; ++k) EXPECT_NEAR(actual[k], expected[k], tolerance) << "element " << k;
}

TEST_F(TransformTest, NeutralArgumentsGiveTheIdentity) {
    const std::vector<std::pair<std::string, std::function<int()>>> cases = {
        {"set_identity", [] { return kaz_transform_set_identity(); }},
        {"set_position 0", [] { return kaz_transform_set_position(0, 0, 0); }},
        {"set_rotation 0", [] { return kaz_transform_set_rotation(0, 0, 0); }},
        {"set_scaling 1", [] { return kaz_transform_set_scaling(1, 1, 1); }},
    };
    for (const auto& [name, script] : cases) {
        // Starts over by hand for each case: after the first one the matrix is the identity, and a
        // script that did nothing would pass.
        SetUp();
        SCOPED_TRACE(name);
        EXPECT_EQ(script(), 0);
        // Tolerance 0 asks for exact elements; a negative zero still passes, as its difference is
        // 0.
        expect_matrix_near(rt::matrix_get(rt::matrix_world), rt::matrix_build_identity(), 0);
    }
}

TEST_F(TransformTest, SetScriptsReplaceTheWorldMatrix) {
    kaz_transform_set_position(1, 2, 3);
    expect_near(world_of({0, 0, 0}), {1, 2, 3}, "translated origin");
    expect_near(world_of({1, 1, 1}), {2, 3, 4}, "translated point");

    kaz_transform_set_scaling(2, 3, 4);
    expect_near(world_of({1, 1, 1}), {2, 3, 4}, "scaled point");
    // If the position set before were still in force, the scaling would take the origin to (2, 6,
    // 12).
    expect_near(world_of({0, 0, 0}), {0, 0, 0}, "scaled origin");
}

TEST_F(TransformTest, PositiveRotationAboutZTakesXToMinusY) {
    kaz_transform_set_rotation(0, 0, 90);
    expect_near(world_of({1, 0, 0}), {0, -1, 0}, "x axis");
    expect_near(world_of({0, 1, 0}), {1, 0, 0}, "y axis");
    expect_near(world_of({0, 0, 1}), {0, 0, 1}, "z axis");
}

TEST_F(TransformTest, AddedTransformsActAfterTheCurrentOneAboutTheWorldOrigin) {
    kaz_transform_set_position(5, 0, 0);
    EXPECT_EQ(kaz_transform_add_rotation(0, 0, 90), 0);
    // The position moves the origin to (5, 0, 0), then the turn takes +x to -y. Turning first
    // would leave it at (5, 0, 0).
    expect_near(world_of({0, 0, 0}), {0, -5, 0}, "origin after an added rotation");
    expect_near(world_of({1, 0, 0}), {0, -6, 0}, "x after an added rotation");

    kaz_transform_set_position(5, 0, 0);
    EXPECT_EQ(kaz_transform_add_scaling(2, 2, 2), 0);
    expect_near(world_of({0, 0, 0}), {10, 0, 0}, "origin after an added scaling");
    // (1 + 5) * 2 = 12; scaling before the move would give 1 * 2 + 5 = 7.
    expect_near(world_of({1, 0, 0}), {12, 0, 0}, "x after an added scaling");
}

TEST_F(TransformTest, AddedPositionIsInWorldUnits) {
    kaz_transform_set_rotation(0, 0, 90);
    EXPECT_EQ(kaz_transform_add_position(1, 2, 3), 0);
    const rt::Matrix world = rt::matrix_get(rt::matrix_world);
    // Elements 12 to 14 are the translation, where the offset must show unturned.
    EXPECT_NEAR(world[12], 1, 1e-7);
    EXPECT_NEAR(world[13], 2, 1e-7);
    EXPECT_NEAR(world[14], 3, 1e-7);
    // (1, 0, 0) turns to (0, -1, 0), and the offset makes that (1, 1, 3).
    expect_near(world_of({1, 0, 0}), {1, 1, 3}, "the rotation is kept");

    kaz_transform_set_scaling(10, 10, 10);
    kaz_transform_add_position(1, 0, 0);
    expect_near(world_of({0, 0, 0}), {1, 0, 0}, "the scaling does not act on the offset");
}

TEST_F(TransformTest, AddScriptsBuildOnAWorldMatrixSetElsewhere) {
    // Set through the runtime: a script that worked from a matrix it remembered itself would miss
    // the z of 3, which doubles to 6.
    rt::matrix_set(rt::matrix_world, rt::matrix_build(0, 0, 3, 0, 0, 0, 1, 1, 1));
    kaz_transform_add_scaling(1, 1, 2);
    expect_near(world_of({0, 0, 0}), {0, 0, 6}, "origin");
}

TEST_F(TransformTest, BillboardAtTheOriginFacingXIsTheFixedTurn) {
    // The side axis is up x to = (0, 1, 0), where model x goes; model y goes against up and model
    // z against to.
    const double to[] = {1, 0, 0}, up[] = {0, 0, 1};
    EXPECT_EQ(kaz_transform_set_billboard(0, 0, 0, 0, to, up), 0);
    expect_near(world_of({1, 0, 0}), {0, 1, 0}, "x");
    expect_near(world_of({0, 1, 0}), {0, 0, -1}, "y");
    expect_near(world_of({0, 0, 1}), {-1, 0, 0}, "z");
}

TEST_F(TransformTest, BillboardPlacesTheModelOnTheFrame) {
    // to +y, up +z: the side axis is up x to = -x.
    const double to[] = {0, 5, 0}, up[] = {0, 1, 3};
    // Neither vector has length 1, and up leans towards to. Its y part has to drop out and the
    // lengths must not count: (0, 1, 3) acts as (0, 0, 1), so each model axis still moves a point
    // by one unit.
    kaz_transform_set_billboard(10, 20, 30, 0, to, up);
    const Point origin{10, 20, 30};
    expect_near(world_of({0, 0, 0}), origin, "origin");
    expect_near(world_of({1, 0, 0}), {9, 20, 30}, "model x along the side axis");
    expect_near(world_of({0, 1, 0}), {10, 20, 29}, "model y against up");
    expect_near(world_of({0, 0, 1}), {10, 19, 30}, "model z against to");
}

TEST_F(TransformTest, BillboardIgnoresItsFourthArgument) {
    const double to[] = {1, 2, 0}, up[] = {0, 0, 1};
    kaz_transform_set_billboard(1, 2, 3, 0, to, up);
    const rt::Matrix reference = rt::matrix_get(rt::matrix_world);
    for (const double fourth : {-1.0, 45.0, 1e9}) {
        // Spoils the matrix first, so that equality shows the call rebuilt all of it.
        SetUp();
        kaz_transform_set_billboard(1, 2, 3, fourth, to, up);
        EXPECT_EQ(rt::matrix_get(rt::matrix_world), reference) << "fourth argument " << fourth;
    }
}

TEST_F(TransformTest, DegenerateBillboardVectorsGiveAFiniteMatrix) {
    // A zero vector has no direction, and parallel ones have a zero cross product; dividing by
    // either length would give elements that are not finite. The position must still come through.
    const double zero[] = {0, 0, 0}, x[] = {1, 0, 0};
    const std::vector<std::pair<kaz::Reals, kaz::Reals>> cases = {{zero, x}, {x, zero}, {x, x}, {zero, zero}};
    for (const auto& [to, up] : cases) {
        kaz_transform_set_billboard(1, 2, 3, 0, to, up);
        const rt::Matrix world = rt::matrix_get(rt::matrix_world);
        for (double v : world) EXPECT_TRUE(std::isfinite(v));
        EXPECT_NEAR(world[12], 1, 1e-6);
        EXPECT_NEAR(world[13], 2, 1e-6);
        EXPECT_NEAR(world[14], 3, 1e-6);
    }
}

}  // namespace
