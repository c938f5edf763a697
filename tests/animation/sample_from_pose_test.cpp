// Samples made from poses: the bone walk, edits reaching descendants, normalisation and bad poses.
#include <kaz/animation/pose.h>
#include <kaz/animation/sample_from_pose.h>
#include "tests/animation/rig_fixture.h"

namespace kaz_test {
namespace {

// Bones: 0 root, 1 and 2 children of the root, 3 a child of 1.
class SampleFromPoseTest : public RigTest {
  protected:
    // The pose is four local values of eight numbers, then the index 5 and the model id, 34 in
    // all. The model has no animations, so the 5 can only be passed through, never looked up.
    void SetUp() override {
        bind = {{.dq = rigid(0.4, {0, 0, 1}, {0, 0, 2}), .parent = 0},
                {.dq = rigid(-0.7, {1, 0, 0}, {1, 0, 2}), .parent = 0},
                {.dq = translation(-1, 0, 2), .parent = 0},
                {.dq = rigid(1.2, {0, 1, 0}, {2, 0, 2}), .parent = 1}};
        model = make_model(bind, {});
        for (int b = 0; b < 4; ++b) {
            const DQ v = local_bind_value(bind, b);
            pose.insert(pose.end(), v.begin(), v.end());
        }
        pose.insert(pose.end(), {5, double(model)});
    }
    // Points into pose, so it holds only until pose changes size.
    double* bone(int b) { return &pose[8 * std::size_t(b)]; }
    static std::span<const double> bone_of(const std::vector<double>& s, int b) {
        return std::span<const double>(s).subspan(8 * std::size_t(b), 8);
    }
    std::vector<BindBone> bind;
    std::vector<double> pose;
    int model = -1;
};

TEST_F(SampleFromPoseTest, TheBindPoseGivesIdentityBonesAndKeepsTheTrailingValues) {
    const std::vector<double> s = kaz_sample_create_from_pose(pose);
    ASSERT_EQ(s.size(), 34u);
    for (int b = 0; b < 4; ++b) expect_near(bone_of(s, b), kIdentity);
    EXPECT_EQ(s[32], 5);
    EXPECT_EQ(s[33], model);
}

TEST_F(SampleFromPoseTest, AnEditReachesTheBoneAndItsDescendantsOnly) {
    const std::vector<double> before = kaz_sample_create_from_pose(pose);
    // Multiplying on the right turns bone 1 in its own frame, on top of its rest value.
    const DQ turned = multiply(local_bind_value(bind, 1), rigid(0.9, {0, 0, 1}, {0, 0, 0}));
    std::copy(turned.begin(), turned.end(), bone(1));
    const std::vector<double> after = kaz_sample_create_from_pose(pose);
    // Bones 0 and 2 don't depend on bone 1, so their values must agree exactly, not just closely.
    for (int b : {0, 2})
        EXPECT_EQ(std::vector<double>(bone_of(after, b).begin(), bone_of(after, b).end()),
                  std::vector<double>(bone_of(before, b).begin(), bone_of(before, b).end()));
    // Bone 3's own local value is untouched; it can only change through its parent's world value.
    for (int b : {1, 3}) EXPECT_GT(std::abs(bone_of(after, b)[2] - bone_of(before, b)[2]), 0.1) << b;
}

TEST_F(SampleFromPoseTest, AZeroBoneAndEverythingBelowItFallBack) {
    std::fill(bone(1), bone(1) + 8, 0.0);
    const std::vector<double> s = kaz_sample_create_from_pose(pose);
    // A zero factor makes the whole product zero, so bone 3 inherits a zero world value from bone
    // 1. Both then have no rotation to normalise and get (1, 0, 0, 0) instead.
    for (int b : {1, 3}) expect_near(bone_of(s, b), std::vector<double>{1, 0, 0, 0, 0, 0, 0, 0});
    expect_near(bone_of(s, 2), kIdentity);
}

TEST_F(SampleFromPoseTest, ScalingABoneLeavesTheSample) {
    const std::vector<double> before = kaz_sample_create_from_pose(pose);
    // Doubling all eight elements scales the world values of bones 1 and 3 alike, and
    // normalisation divides the factor out again.
    for (int j = 0; j < 8; ++j) bone(1)[j] *= 2;
    expect_near(kaz_sample_create_from_pose(pose), before, 1e-12);
}

TEST_F(SampleFromPoseTest, NormalisationThreshold) {
    const int single = make_model({{.dq = kIdentity, .parent = 0}}, {});
    // The lengths lie on either side of the limit. At 0.00002 the bone is divided by its length
    // and the dual element becomes 0.1; at 0.000005 the rotation is replaced and the dual element
    // stays undivided at 0.0000005.
    for (const auto& [length, falls] :
         std::vector<std::pair<double, bool>>{{0.00002, false}, {0.000005, true}}) {
        const std::vector<double> p{0, 0, 0, length, 0, 0, 0.1 * length, 0, 0, double(single)};
        const std::vector<double> s = kaz_sample_create_from_pose(p);
        if (falls) {
            expect_near(bone_of(s, 0), std::vector<double>{1, 0, 0, 0, 0, 0, 0.1 * length, 0});
        } else {
            expect_near(bone_of(s, 0), std::vector<double>{0, 0, 0, 1, 0, 0, 0.1, 0});
        }
    }
}

TEST_F(SampleFromPoseTest, LeavesThePoseAndRepeats) {
    const std::vector<double> copy = pose;
    const std::vector<double> first = kaz_sample_create_from_pose(pose);
    EXPECT_EQ(pose, copy);
    EXPECT_EQ(kaz_sample_create_from_pose(pose), first);
}

TEST_F(SampleFromPoseTest, BlendedModelIdsStillNameTheModel) {
    // Blending can leave an id one step below the whole number, as 3 * 0.7 + 3 * 0.3 does. Cutting
    // off the fraction would then name the model before it.
    pose.back() = std::nextafter(double(model), 0.0);
    EXPECT_EQ(kaz_sample_create_from_pose(pose).size(), 34u);
}

TEST_F(SampleFromPoseTest, PosesThatDoNotFitGiveTheErrorSample) {
    const int boneless = make_model({}, {});
    // Dropping the first eight values leaves three bones for a model with four.
    std::vector<double> shortPose(pose.begin() + 8, pose.end());
    const std::vector<std::vector<double>> bad{
        {5, double(boneless)}, {5, -1}, {5, std::numeric_limits<double>::quiet_NaN()}, shortPose};
    for (const std::vector<double>& p : bad) {
        log.clear();
        const std::vector<double> s = kaz_sample_create_from_pose(p);
        ASSERT_EQ(s.size(), 2u);
        // The second value isn't compared because one case has NaN as its id, and NaN is unequal
        // even to itself.
        EXPECT_EQ(s[0], 5);
        EXPECT_EQ(log.entries().size(), 1u);
    }
    // An empty pose has no index or id to copy, so even the two-value error sample can't be
    // formed.
    EXPECT_TRUE(kaz_sample_create_from_pose({}).empty());
}

}  // namespace
}  // namespace kaz_test
