// Editing one bone of a pose: rigid motions, global rotations, copies and blends.
#include <cmath>

#include <kaz/animation/pose_edit.h>
#include <kaz/animation/sample_from_pose.h>
#include <kaz/math/dualquat.h>
#include "tests/animation/rig_fixture.h"
#include "tests/support/case_names.h"

namespace kaz_test {
namespace {

// Sine and cosine of 45 degrees, the half angle in the quaternion of a quarter turn.
const double kHalf = std::sqrt(0.5);
const double kPi = 3.14159265358979323846;

// Two bones: the root, with bind value pB, and bone 1 whose local value is L.
class PoseEditTest : public RigTest {
  protected:
    // Bind values are global, so bone 1 is stored as pB times L, while the pose holds the local L
    // itself. The result has 18 numbers: the identity for the root, L, then the animation and the
    // model. The model has no animations, so the 4 names none; the edits need only the model, for
    // its bind pose.
    std::vector<double> pose_of(const DQ& pB, const DQ& L) {
        const int model = make_model({{.dq = pB, .parent = 0}, {.dq = multiply(pB, L), .parent = 0}}, {});
        std::vector<double> pose(kIdentity.begin(), kIdentity.end());
        pose.insert(pose.end(), L.begin(), L.end());
        pose.insert(pose.end(), {4, double(model)});
        return pose;
    }
    static std::vector<double> bone1(const std::vector<double>& pose) {
        return {pose.begin() + 8, pose.begin() + 16};
    }
};

// L is the local value of bone 1 before the turn and want the one after it; pB is the bind value
// of its parent, whose position is the centre of the turn.
struct RotateCase {
    const char* what;
    DQ pB, L;
    std::array<double, 3> axis;
    double angle;
    DQ want;
};

class RotateBoneTest : public PoseEditTest, public ::testing::WithParamInterface<RotateCase> {};

TEST_P(RotateBoneTest, NewLocalValue) {
    const RotateCase& c = GetParam();
    std::vector<double> pose = pose_of(c.pB, c.L);
    const std::vector<double> before = pose;
    // The result is 0 for bad input as well, so it does not tell whether the bone was changed.
    EXPECT_EQ(kaz_pose_rotate_bone_global(pose, 1, c.axis[0], c.axis[1], c.axis[2], c.angle), 0);
    expect_near(bone1(pose), c.want, 1e-7);  // the rotation's sine is single precision
    // The first and last number of the root and the two trailing indices: the edit may write to 8
    // to 15 only.
    for (std::size_t k : {0u, 7u, 16u, 17u}) EXPECT_EQ(pose[k], before[k]) << c.what;
}

// In the second row the offset (1, 0, 0) turns to (0, 1, 0), and half of it times the rotation
// gives the two sqrt(0.125). The axis is not normalised: length 2 gives the quaternion (0, 0,
// 1.414, 0.707) with squared length 2.5. The stored rotation is brought back to unit length, but
// the offset grows 2.5 times, so callers who want a pure turn must pass a unit axis.
INSTANTIATE_TEST_SUITE_P(Cases, RotateBoneTest,
                         ::testing::Values(RotateCase{"identity, quarter turn about z",
                                                      kIdentity,
                                                      kIdentity,
                                                      {0, 0, 1},
                                                      kPi / 2,
                                                      {0, 0, kHalf, kHalf, 0, 0, 0, 0}},
                                           RotateCase{"about the parent's bind position",
                                                      translation(0, 0, 5),
                                                      translation(1, 0, 0),
                                                      {0, 0, 1},
                                                      kPi / 2,
                                                      {0, 0, kHalf, kHalf, std::sqrt(0.125), std::sqrt(0.125),
                                                       0, 0}},
                                           RotateCase{"axis of length 2",
                                                      kIdentity,
                                                      translation(1, 0, 0),
                                                      {0, 0, 2},
                                                      kPi / 2,
                                                      {0, 0, 2 / std::sqrt(5.0), 1 / std::sqrt(5.0),
                                                       std::sqrt(5.0) / 4, std::sqrt(5.0) / 2, 0, 0}},
                                           RotateCase{"angle 0 keeps a unit bone",
                                                      rigid(0.3, {1, 0, 0}, {1, 2, 3}),
                                                      rigid(1, {0, 1, 0}, {0, 0, 1}),
                                                      {0.6, 0.8, 0},
                                                      0,
                                                      rigid(1, {0, 1, 0}, {0, 0, 1})}),
                         [](const auto& info) { return case_name(info.param.what); });

// Without an axis only the cosine of the half angle is left, a quaternion of squared length
// cos(0.5)^2 = 0.77. The rotation is normalised away and the offset of 1 shrinks to 0.77.
TEST_F(PoseEditTest, ZeroAxisScalesTheOffsetByCosSquared) {
    std::vector<double> pose = pose_of(kIdentity, translation(1, 0, 0));
    kaz_pose_rotate_bone_global(pose, 1, 0, 0, 0, 1);
    const kaz::RealArray t = kaz_dualquat_get_translation(bone1(pose));
    EXPECT_NEAR(t[0], std::pow(std::cos(0.5), 2), 1e-12);
}

// The cosine of the half angle is about 6e-17 here and the axis part is 0, so no rotation is left
// to normalise. The bone then gets the fixed global value {1, 0, 0, ...}, made local with the
// conjugate of pB, and its old offset of 3 is lost.
TEST_F(PoseEditTest, HalfTurnAboutNoAxisGivesTheFallback) {
    const DQ pB = translation(0, 0, 5);
    std::vector<double> pose = pose_of(pB, rigid(0.4, {0, 0, 1}, {3, 0, 0}));
    kaz_pose_rotate_bone_global(pose, 1, 0, 0, 0, kPi);
    const kaz::RealArray want =
        kaz_dualquat_multiply(kaz_dualquat_get_conjugate(pB), DQ{1, 0, 0, 0, 0, 0, 0, 0});
    expect_near(bone1(pose), want);
}

// Both turns share the centre, the parent's bind position, which an edit does not move; that is
// why 0.3 and 0.5 add up to 0.8. The tolerance is wider than for one turn because the single
// precision error enters more than once.
TEST_F(PoseEditTest, TwoRotationsAboutOneAxisAdd) {
    std::vector<double> twice = pose_of(translation(0, 1, 0), rigid(0.2, {1, 0, 0}, {1, 0, 0}));
    std::vector<double> once = twice;
    kaz_pose_rotate_bone_global(twice, 1, 0, 0, 1, 0.3);
    kaz_pose_rotate_bone_global(twice, 1, 0, 0, 1, 0.5);
    kaz_pose_rotate_bone_global(once, 1, 0, 0, 1, 0.8);
    expect_near(bone1(twice), bone1(once), 1e-6);
}

// The last argument is optional. When given, it receives the new local value in Q, the parent's
// bind bone in pBind and that bone's position in pT.
TEST_F(PoseEditTest, ScratchHoldsTheIntermediateValues) {
    std::vector<double> pose = pose_of(translation(0, 0, 5), translation(1, 0, 0));
    KazPoseRotation scratch;
    kaz_pose_rotate_bone_global(pose, 1, 0, 0, 1, kPi / 2, &scratch);
    EXPECT_EQ(std::vector<double>(scratch.Q.begin(), scratch.Q.end()), bone1(pose));
    EXPECT_EQ(scratch.pBind.dq, translation(0, 0, 5));
    expect_near(scratch.pT, std::vector<double>{0, 0, 5});
}

// The same quarter turn as in the second rotation case, given as a ready motion, so the local
// result is the same: c / 2 equals sqrt(0.125).
TEST_F(PoseEditTest, TransformChain) {
    const double c = kHalf;
    std::vector<double> pose = pose_of(translation(0, 0, 5), translation(1, 0, 0));
    EXPECT_EQ(kaz_pose_transform_bone(pose, 1, DQ{0, 0, c, c, 0, 0, 0, 0}), 0);
    expect_near(bone1(pose), std::vector<double>{0, 0, c, c, c / 2, c / 2, 0, 0});
}

// A bone that is not unit length changes even under the identity, because the edit normalises the
// rotation while the scale stays in the translation. An identity motion is therefore a no-op for
// unit bones only.
TEST_F(PoseEditTest, IdentityMotionKeepsUnitBonesButChangesScaledOnes) {
    const DQ pB = rigid(0.5, {0, 1, 0}, {1, 1, 0}), L = rigid(0.7, {1, 0, 0}, {0, 2, 0});
    std::vector<double> pose = pose_of(pB, L);
    kaz_pose_transform_bone(pose, 1, kIdentity);
    expect_near(bone1(pose), L, 1e-12);

    std::vector<double> scaled = pose_of(pB, L);
    // This makes s = 2, hence the factors s^4 = 16 and s^2 - 1 = 3 in the check below.
    for (int k = 8; k < 16; ++k) scaled[std::size_t(k)] *= 2;
    kaz_pose_transform_bone(scaled, 1, kIdentity);
    // pB L' has pB L0's rotation and the translation s^4 T0 - (s^2 - 1) P.
    const kaz::RealArray T0 = kaz_dualquat_get_translation(multiply(pB, L));
    const kaz::RealArray P = kaz_dualquat_get_translation(pB);
    const kaz::RealArray moved = kaz_dualquat_get_translation(kaz_dualquat_multiply(pB, bone1(scaled)));
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(moved[std::size_t(i)], 16 * T0[std::size_t(i)] - 3 * P[std::size_t(i)], 1e-12);
}

TEST_F(PoseEditTest, MotionsComposeAndBonesCommute) {
    const DQ d1 = rigid(0.4, {0, 0, 1}, {1, 0, 0}), d2 = rigid(-0.9, {0, 1, 0}, {0, 0, 2});
    std::vector<double> stepwise = pose_of(translation(0, 1, 1), rigid(0.3, {1, 0, 0}, {1, 0, 0}));
    std::vector<double> combined = stepwise;
    kaz_pose_transform_bone(stepwise, 1, d1);
    kaz_pose_transform_bone(stepwise, 1, d2);
    // The later motion stands on the left: d1 first and then d2 is multiply(d2, d1).
    kaz_pose_transform_bone(combined, 1, multiply(d2, d1));
    expect_near(bone1(stepwise), bone1(combined), 1e-12);

    // Turning the root does not alter what an edit of bone 1 does, since the parent's frame comes
    // from the model's bind pose and not from the pose being edited. The order of edits to
    // different bones is free, to the last bit.
    std::vector<double> a = stepwise, b = stepwise;
    kaz_pose_transform_bone(a, 0, d1);
    kaz_pose_transform_bone(a, 1, d2);
    kaz_pose_transform_bone(b, 1, d2);
    kaz_pose_transform_bone(b, 0, d1);
    EXPECT_EQ(a, b);
}

// An all-zero motion does not mean "no motion". It wipes out the rotation, so the bone gets the
// same fallback as a half turn about no axis.
TEST_F(PoseEditTest, AZeroMotionGivesTheFallback) {
    const DQ pB = rigid(0.3, {0, 0, 1}, {1, 0, 0});
    std::vector<double> pose = pose_of(pB, translation(1, 0, 0));
    kaz_pose_transform_bone(pose, 1, DQ{});
    expect_near(bone1(pose),
                kaz_dualquat_multiply(kaz_dualquat_get_conjugate(pB), DQ{1, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(PoseEditTest, BadInputLeavesThePose) {
    std::vector<double> pose = pose_of(translation(0, 0, 5), translation(1, 0, 0));
    const std::vector<double> before = pose;
    const std::vector<double> shortDq{0, 0, 1, 0};
    EXPECT_EQ(kaz_pose_transform_bone(pose, 1, shortDq), 0);
    // Bone 2 is the first one past the end: its numbers would start at 16, where the animation and
    // model indices are.
    for (int bone : {-1, 2, 100}) {
        EXPECT_EQ(kaz_pose_transform_bone(pose, bone, kIdentity), 0);
        EXPECT_EQ(kaz_pose_rotate_bone_global(pose, bone, 0, 0, 1, 1), 0);
    }
    std::vector<double> orphan = pose;
    orphan.back() = -1;  // names no model
    kaz_pose_rotate_bone_global(orphan, 1, 0, 0, 1, 1);
    EXPECT_EQ(pose, before);
    // The last number is left out because the test itself set it to -1.
    EXPECT_EQ(std::vector<double>(orphan.begin(), orphan.end() - 1),
              std::vector<double>(before.begin(), before.end() - 1));
    // An empty pose has no last number to read the model from, so the size must be tested first.
    std::vector<double> empty;
    EXPECT_EQ(kaz_pose_rotate_bone_global(empty, 0, 0, 0, 1, 1), 0);
}

// The root is its own parent in this rig, so it turns about its own bind position. The first 8
// numbers of the sample move bind points to posed ones, and (3, 0, 0) must stay put; a turn about
// the origin would take it to about (1.36, 2.67, 0).
TEST_F(PoseEditTest, TheRootTurnsAboutItsOwnBindPosition) {
    const DQ pB = translation(3, 0, 0);
    std::vector<double> pose = pose_of(pB, kIdentity);
    kaz_pose_rotate_bone_global(pose, 0, 0, 0, 1, 1.1);
    const std::vector<double> s = kaz_sample_create_from_pose(pose);
    const kaz::RealArray p = kaz_dualquat_transform_vector(std::span<const double>(s).first(8), 3, 0, 0);
    expect_near(p, std::vector<double>{3, 0, 0}, 1e-12);
}

TEST_F(PoseEditTest, LocalRotationDoesNothing) {
    EXPECT_EQ(kaz_pose_rotate_bone_local_DOESNTWORK(), 0);
}

// Copies and blends of one bone.
std::vector<double> counting(int bones, double from) {
    std::vector<double> p;
    // The numbers rise by 1, so each one tells its index and a copy from the wrong place shows up.
    // The two extra stand for the animation and the model.
    for (int k = 0; k < 8 * bones + 2; ++k) p.push_back(from + k);
    return p;
}

TEST(PoseBoneCopyTest, ReplaceTouchesOnlyTheBone) {
    std::vector<double> frame = counting(4, 0);
    const std::vector<double> source = counting(4, 1000), frameBefore = frame, sourceBefore = source;
    std::vector<double>& alias = frame;
    EXPECT_EQ(kaz_pose_replace_bone(frame, source, 2), 0);
    for (std::size_t k = 0; k < frame.size(); ++k) {
        // Bone 2 is 16 to 23. The other bones and the two trailing numbers must keep the frame's
        // own values.
        EXPECT_EQ(alias[k], k >= 16 && k < 24 ? source[k] : frameBefore[k]) << k;
    }
    EXPECT_EQ(source, sourceBefore);
}

// The target is the frame plus 100 in every element, so an amount f must add 100 f to bone 1. The
// amount is not clamped: 2 goes past the target and adds 200.
TEST(PoseBoneCopyTest, LerpAmounts) {
    const std::vector<double> target = counting(3, 100);
    for (const auto& [amount, f] :
         std::vector<std::pair<double, double>>{{0, 0}, {1, 1}, {0.5, 0.5}, {2, 2}}) {
        std::vector<double> frame = counting(3, 0);
        EXPECT_EQ(kaz_pose_lerp_bone(frame, target, 1, amount), 0);
        for (std::size_t k = 0; k < frame.size(); ++k) {
            EXPECT_DOUBLE_EQ(frame[k], k >= 8 && k < 16 ? double(k) + 100 * f : double(k))
                << amount << " " << k;
        }
    }
}

// A value and its negation are the same rotation, but the blend is a plain one: it neither flips a
// sign nor normalises, so halfway gives zeros. Callers who want the short way have to match the
// signs beforehand.
TEST(PoseBoneCopyTest, LerpTowardTheNegationGivesZeros) {
    std::vector<double> frame = counting(2, 1);
    std::vector<double> negated = frame;
    for (double& v : negated) v = -v;
    kaz_pose_lerp_bone(frame, negated, 0, 0.5);
    for (int k = 0; k < 8; ++k) EXPECT_EQ(frame[std::size_t(k)], 0);
}

// The frame may also be the source. The comparison is exact, so a blend of equal numbers must not
// add rounding, whatever the amount.
TEST(PoseBoneCopyTest, SameArrayBothWaysIsUnchanged) {
    std::vector<double> frame = counting(2, 3);
    const std::vector<double> before = frame;
    kaz_pose_replace_bone(frame, frame, 1);
    kaz_pose_lerp_bone(frame, frame, 1, 0.7);
    EXPECT_EQ(frame, before);
}

// The frame has three bones and the other pose one. Bone 1 exists in the frame only, and reading
// its 8 numbers from the 10 of the short pose would run past the end, so both sizes must be
// checked.
TEST(PoseBoneCopyTest, BonesEitherPoseLacksLeaveTheFrame) {
    std::vector<double> frame = counting(3, 0);
    const std::vector<double> before = frame, shorter = counting(1, 50);
    for (int bone : {-1, 1, 3, 40}) {
        kaz_pose_replace_bone(frame, shorter, bone);
        kaz_pose_lerp_bone(frame, shorter, bone, 0.5);
    }
    EXPECT_EQ(frame, before);
}

}  // namespace
}  // namespace kaz_test
