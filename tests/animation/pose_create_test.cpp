// Poses interpolated from keyframes: the values of the four modes, the layout and bad input.
#include <limits>
#include <string>

#include <kaz/animation/pose.h>
#include "tests/animation/rig_fixture.h"
#include "tests/support/case_names.h"

namespace kaz_test {
namespace {

class PoseCreateTest : public RigTest {
  protected:
    // One bone of marker keys at the given times.
    int markers(const std::vector<double>& times) { return make_model({}, {marker_animation(times)}); }
    // Element j of the pose of the markers model.
    static double el(const std::vector<double>& pose, int j) { return pose[static_cast<std::size_t>(j)]; }
};

// The weights of each row add up to 1, so a blend neither scales the keys nor adds an offset.
struct PoseCase {
    const char* what;
    double mode, t;
    // Weights of keys 0..3 (of the keys at 0, 0.25, 0.5, 0.75) in the expected value.
    std::array<double, 4> weights;
};

class PoseValueTest : public PoseCreateTest, public ::testing::WithParamInterface<PoseCase> {};

TEST_P(PoseValueTest, MixesTheKeys) {
    const PoseCase& c = GetParam();
    const int model = markers({0, 0.25, 0.5, 0.75});
    const std::vector<double> pose = kaz_pose_create(model, 0, c.mode, c.t);
    // Eight numbers for the one bone, then the animation and the model. It is an ASSERT because
    // el() indexes the pose without a check.
    ASSERT_EQ(pose.size(), 10u);
    for (int j = 0; j < 8; ++j) {
        double want = 0;
        for (int k = 0; k < 4; ++k) want += c.weights[static_cast<std::size_t>(k)] * marker(k, j);
        EXPECT_NEAR(el(pose, j), want, 1e-12) << c.what << " element " << j;
    }
}

// The quadratic rows follow from a curve that starts at the midpoint of kA and kB, is pulled
// toward kB and ends at the midpoint of kB and kC. At V = 0.5 the parts weigh 1/4, 1/2 and 1/4,
// which gives kA / 8 + 6 kB / 8 + kC / 8. In clamped mode at time 0, kA and kB are both key 0,
// hence 7/8 and 1/8.
INSTANTIATE_TEST_SUITE_P(
    Modes, PoseValueTest,
    ::testing::Values(
        PoseCase{"ql at key 1: (k0 + 6 k1 + k2) / 8", 0, 0.25, {0.125, 0.75, 0.125, 0}},
        PoseCase{"ql midway: the mean", 0, 0.375, {0, 0.5, 0.5, 0}},
        PoseCase{"ql 0: (k3 + 6 k0 + k1) / 8", 0, 0, {0.75, 0.125, 0, 0.125}},
        PoseCase{"ql 1 as 0", 0, 1, {0.75, 0.125, 0, 0.125}},
        PoseCase{"ql 2 as 1", 0, 2, {0.75, 0.125, 0, 0.125}},
        PoseCase{"ql 1.5 as 0.5", 0, 1.5, {0, 0.125, 0.75, 0.125}},
        PoseCase{"qc 0: (7 k0 + k1) / 8", 1, 0, {0.875, 0.125, 0, 0}},
        PoseCase{"qc 0.9: the last key", 1, 0.9, {0, 0, 0, 1}}, PoseCase{"ll 0: key 0", 2, 0, {1, 0, 0, 0}},
        PoseCase{"ll 1: key 0", 2, 1, {1, 0, 0, 0}},
        PoseCase{"ll -0.25 as 0.75: key 3", 2, -0.25, {0, 0, 0, 1}},
        PoseCase{"ll 0.875: halfway from the last key to key 0", 2, 0.875, {0.5, 0, 0, 0.5}},
        PoseCase{"ll at key 2", 2, 0.5, {0, 0, 1, 0}}, PoseCase{"lc 0: key 0", 3, 0, {1, 0, 0, 0}},
        PoseCase{"lc 0.3", 3, 0.3, {0, 0.8, 0.2, 0}}, PoseCase{"lc 0.9: the last key", 3, 0.9, {0, 0, 0, 1}},
        PoseCase{"interpolation 1.5 is linear clamped", 1.5, 0.9, {0, 0, 0, 1}},
        PoseCase{"NaN interpolation is linear clamped",
                 std::numeric_limits<double>::quiet_NaN(),
                 0.3,
                 {0, 0.8, 0.2, 0}}),
    [](const auto& info) { return case_name(info.param.what); });

// With a single key every chosen index is 0 and the weights add up to 1, so neither looping nor a
// time before or after 0.4 may change the result.
TEST_F(PoseCreateTest, OneKeyGivesItsValuesInEveryModeAtEveryTime) {
    const int model = markers({0.4});
    for (double mode : {0.0, 1.0, 2.0, 3.0}) {
        for (double t : {0.0, 0.2, 0.4, 0.7, 1.0}) {
            const std::vector<double> pose = kaz_pose_create(model, 0, mode, t);
            for (int j = 0; j < 8; ++j) EXPECT_NEAR(el(pose, j), marker(0, j), 1e-12) << mode << " " << t;
        }
    }
}

TEST_F(PoseCreateTest, LayoutEndsWithAnimationAndModel) {
    std::vector<BindBone> bind = chain_rig(20);
    std::vector<DQ> values(20, kIdentity);
    const int model =
        make_model(bind, {animation("A", {{0, values}}), animation("B", {{0, values}, {0.5, values}})});
    // Animation 1 is asked for, not 0, so that a slot left at zero would not pass for the
    // animation index.
    const std::vector<double> pose = kaz_pose_create(model, 1, 0, 0.3);
    // 20 bones of 8 numbers fill 0 to 159; the two indices follow.
    ASSERT_EQ(pose.size(), 162u);
    EXPECT_EQ(pose[160], 1);
    EXPECT_EQ(pose[161], model);
}

// A pose is made from keys alone, so a model without bind bones must work and log nothing. Editing
// a pose is different: that reads the parent's bind value.
TEST_F(PoseCreateTest, NeedsNoBindPose) {
    const int model = markers({0, 0.5});
    EXPECT_TRUE(record(model).bindPose.empty());
    EXPECT_EQ(kaz_pose_create(model, 0, 0, 0.1).size(), 10u);
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(PoseCreateTest, MidwayRotationIsThePlainMeanNotUnit) {
    const DQ a = rigid(0, {0, 0, 1}, {0, 0, 0}), b = rigid(2, {0, 0, 1}, {0, 0, 0});
    const int model = make_model({}, {animation("A", {{0, {a}}, {0.5, {b}}})});
    const std::vector<double> pose = kaz_pose_create(model, 0, 3, 0.25);
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(pose[static_cast<std::size_t>(j)], (a[j] + b[j]) / 2, 1e-15);
    // Both turns are about z, so x and y are 0 and z and w hold the whole length of the rotation.
    // The mean of two different unit rotations is shorter than 1 and is stored that way, so code
    // that reads a pose can't count on unit rotations.
    EXPECT_LT(std::hypot(pose[2], pose[3]), 1);
}

TEST_F(PoseCreateTest, MissingModelOrAnimationGivesABonelessPose) {
    const int model = markers({0, 0.5});
    const int empty = make_model({}, {AnimationEntry{}});
    // In order: an index past the last animation, a negative index, a model that does not exist,
    // and an animation without keys. The pose keeps the two numbers that were asked for, even when
    // they name nothing.
    for (const auto& [m, a] :
         std::vector<std::pair<int, int>>{{model, 1}, {model, -1}, {-5, 0}, {empty, 0}}) {
        // Drops the entries of the round before, so that the count below is for this call alone.
        log.clear();
        EXPECT_EQ(kaz_pose_create(m, a, 0, 0.5), (std::vector<double>{double(a), double(m)}));
        EXPECT_EQ(log.entries().size(), 1u);
    }
}

TEST_F(PoseCreateTest, DoesNotChangeTheModel) {
    const int model = markers({0, 0.5});
    // A copy, since a reference would compare the grid with itself.
    const KeyframeGrid before = record(model).animationList[0].grid;
    kaz_pose_create(model, 0, 0, 0.3);
    EXPECT_EQ(record(model).animationList[0].grid.time, before.time);
    EXPECT_EQ(record(model).animationList[0].grid.values, before.values);
    // Creating a pose must not fill the animation's samples as a side effect.
    EXPECT_TRUE(record(model).animationList[0].linearizedSamples.empty());
}

}  // namespace
}  // namespace kaz_test
