// Sampling animations: the skinning values of the keyframe road, the baked road and bad input.
#include <limits>

#include <kaz/animation/pose.h>
#include <kaz/animation/sample_create.h>
#include <kaz/animation/sample_from_pose.h>
#include <kaz/runtime/numeric.h>
#include "tests/animation/rig_fixture.h"

namespace kaz_test {
namespace {

const char* const kFailure =
    "Script kaz_sample_create failed: Trying to generate sample for nonexisting animation";

// A three-bone rig (root, a child at (1, 0, 0) turned a quarter about z, a grandchild off the root)
// whose two-key animation bends the child and moves the root.
class SampleCreateTest : public RigTest {
  protected:
    // Keys hold values relative to the parent, so the rest key is each bone's local bind value. In
    // the bent key bone 1 gets an extra turn on the right, in its own frame; bone 2 keeps its rest
    // value but still moves, because its parent is bone 1.
    void SetUp() override {
        bind = {{.dq = rigid(0.3, {0, 1, 0}, {0, 0, 1}), .parent = 0},
                {.dq = rigid(1.5707963267948966, {0, 0, 1}, {1, 0, 1}), .parent = 0},
                {.dq = translation(2, 0, 1), .parent = 1}};
        rest = {local_bind_value(bind, 0), local_bind_value(bind, 1), local_bind_value(bind, 2)};
        bent = {translation(0, 0.5, 0), multiply(rest[1], rigid(1, {1, 0, 0}, {0, 0, 0})), rest[2]};
        // Animation 0 has a single key and so shows the rest pose at any time; animation 1 goes
        // from rest at 0 to bent at 0.5.
        model =
            make_model(bind, {animation("Rest", {{0, rest}}), animation("Bend", {{0, rest}, {0.5, bent}})});
    }

    // The skinning value of each bone for these local values, from the definition.
    std::vector<double> expected_sample(const std::vector<DQ>& locals, int animationIndex) const {
        // The walk reads world[parent] while filling world in index order, so it works only for
        // rigs whose parents come before their children, as they do here.
        std::vector<DQ> world(locals.size());
        std::vector<double> out;
        for (std::size_t b = 0; b < locals.size(); ++b) {
            // The root's local value is identity at rest, so its own bind value stands in for a
            // parent; otherwise the root's placement would be lost.
            const DQ& parent = b == 0 ? bind[0].dq : world[static_cast<std::size_t>(bind[b].parent)];
            world[b] = multiply(parent, locals[b]);
            // The conjugate undoes the bind motion because the bind values are unit. At rest
            // world[b] equals the bind value and the product is identity.
            const DQ s = unit(multiply(world[b], conjugate(bind[b].dq)));
            out.insert(out.end(), s.begin(), s.end());
        }
        out.push_back(animationIndex);
        out.push_back(model);
        return out;
    }

    std::vector<BindBone> bind;
    std::vector<DQ> rest, bent;
    int model = -1;
};

// With a single key there is nothing to interpolate, so the mode must make no difference.
TEST_F(SampleCreateTest, TheBindPoseGivesIdentityBones) {
    for (double mode : {0.0, 1.0, 2.0, 3.0}) {
        const std::vector<double> sample = kaz_sample_create(model, 0, mode, 0.3);
        std::vector<double> want;
        for (int b = 0; b < 3; ++b) want.insert(want.end(), kIdentity.begin(), kIdentity.end());
        want.insert(want.end(), {0, double(model)});
        expect_near(sample, want);
    }
}

TEST_F(SampleCreateTest, AtKeyTimesLinearModesGiveTheKeysSkinningValues) {
    for (double mode : {2.0, 3.0}) {
        expect_near(kaz_sample_create(model, 1, mode, 0), expected_sample(rest, 1));
        expect_near(kaz_sample_create(model, 1, mode, 0.5), expected_sample(bent, 1));
    }
}

// Time 1 lies beyond the last key at 0.5, and the result has to be that key alone, with nothing of
// the first key mixed in.
TEST_F(SampleCreateTest, QuadraticClampedEndsOnTheLastKey) {
    expect_near(kaz_sample_create(model, 1, 1, 1), expected_sample(bent, 1));
}

TEST_F(SampleCreateTest, BonesAreUnitWithOrthogonalDualParts) {
    for (double t = 0; t < 1; t += 0.07) {
        const std::vector<double> s = kaz_sample_create(model, 1, 0, t);
        for (int b = 0; b < 3; ++b) {
            const double* q = &s[8 * static_cast<std::size_t>(b)];
            // A rigid motion needs both conditions: a rotation part of length 1, and a dual part
            // at right angles to it.
            EXPECT_NEAR(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3], 1, 1e-12);
            EXPECT_NEAR(q[0] * q[4] + q[1] * q[5] + q[2] * q[6] + q[3] * q[7], 0, 1e-12);
        }
    }
}

TEST_F(SampleCreateTest, LinearSamplesEqualThoseOfTheirPoses) {
    for (double mode : {2.0, 3.0}) {
        for (double t : {0.0, 0.1, 0.37, 0.5, 0.8, 1.0}) {
            // The comparison is exact, so both roads must do the same arithmetic in the same
            // order; regrouping a product in one of them can fail this test.
            EXPECT_EQ(kaz_sample_create(model, 1, mode, t),
                      kaz_sample_create_from_pose(kaz_pose_create(model, 1, mode, t)))
                << mode << " " << t;
        }
    }
}

TEST_F(SampleCreateTest, QuadraticSamplesMatchThoseOfTheirPosesUpToRounding) {
    for (double t : {0.0, 0.2, 0.6, 0.95}) {
        expect_near(kaz_sample_create(model, 1, 0, t),
                    kaz_sample_create_from_pose(kaz_pose_create(model, 1, 0, t)), 1e-14);
    }
}

TEST_F(SampleCreateTest, ModelWithoutBonesGivesTheErrorSampleInEveryMode) {
    // The animation has keys for one bone but the bind pose has none, so the skinning value can't
    // be formed and only the index and id come back.
    const int boneless = make_model({}, {marker_animation({0, 0.5})});
    for (double mode : {0.0, 1.0, 2.0, 3.0}) {
        log.clear();
        EXPECT_EQ(kaz_sample_create(boneless, 0, mode, 0.2), (std::vector<double>{0, double(boneless)}));
        EXPECT_EQ(log.count(rt::LogKind::debug, kFailure), 1);
    }
}

TEST_F(SampleCreateTest, MissingModelAnimationOrKeysGiveTheErrorSample) {
    // The added entry takes index 2: it exists but has no keys. The other cases are an index past
    // the end, a negative index and an unregistered model.
    record(model).animationList.push_back(AnimationEntry{.name = "Empty", .grid = {.boneCount = 3}});
    for (const auto& [m, a] :
         std::vector<std::pair<int, int>>{{model, 3}, {model, -1}, {model, 2}, {-7, 0}}) {
        log.clear();
        EXPECT_EQ(kaz_sample_create(m, a, 0, 0.5), (std::vector<double>{double(a), double(m)}));
        EXPECT_EQ(log.count(rt::LogKind::debug, kFailure), 1);
    }
}

TEST_F(SampleCreateTest, ABindPoseShorterThanTheGridIsRefused) {
    // The grid still has three values per key while two bones remain; a size of 2 marks the error
    // sample.
    record(model).bindPose.pop_back();
    EXPECT_EQ(kaz_sample_create(model, 1, 0, 0.5).size(), 2u);
    EXPECT_EQ(log.count(rt::LogKind::debug, kFailure), 1);
}

TEST_F(SampleCreateTest, AParentNotPosedBeforeItsChildIsTakenInItsBindPose) {
    BindPose& bindPose = record(model).bindPose;
    // Bone 1 now names a parent that is posed after it, and bone 2 one that doesn't exist, so
    // neither parent has a world value ready. The sample must still have its full 3 * 8 + 2 = 26
    // values, all finite.
    bindPose.set(1, {.dq = bindPose[1].dq, .parent = 2});   // after the bone
    bindPose.set(2, {.dq = bindPose[2].dq, .parent = 99});  // no such bone
    const std::vector<double> s = kaz_sample_create(model, 0, 0, 0.5);
    ASSERT_EQ(s.size(), 26u);
    for (double v : s) EXPECT_TRUE(std::isfinite(v));
}

TEST_F(SampleCreateTest, ShortRotationFallsBackToAHalfTurnAboutX) {
    // The rotation's length of 1e-7 is too short to divide by. It is replaced by (1, 0, 0, 0), and
    // removing the dual part's component along that turns 0.3 into 0 while 0.2, 0.1 and 0.05 stay.
    const DQ tiny{1e-7, 0, 0, 0, 0.3, 0.2, 0.1, 0.05};
    const int m = make_model({{.dq = kIdentity, .parent = 0}}, {animation("T", {{0, {tiny}}})});
    const std::vector<double> s = kaz_sample_create(m, 0, 3, 0);
    expect_near(s, std::vector<double>{1, 0, 0, 0, 0, 0.2, 0.1, 0.05, 0, double(m)});
}

TEST_F(SampleCreateTest, NanTimeSamplesTheStart) {
    EXPECT_EQ(kaz_sample_create(model, 1, 2, std::numeric_limits<double>::quiet_NaN()),
              kaz_sample_create(model, 1, 2, 0));
}

// The baked road: blends of the baked samples, whatever the mode, without a bind pose.
class BakedRoadTest : public RigTest {
  protected:
    // Without a bind pose the keyframe road could only give the error sample, so a proper result
    // shows that the baked samples were used. Sample i starts with i and 100 + i, which lets a
    // result reveal its pair and weight; 17 samples make 16 intervals.
    void SetUp() override {
        model = make_model({}, {marker_animation({0, 0.5})});
        for (int i = 0; i <= 16; ++i) baked.push_back({double(i), 100.0 + i, 0, double(model)});
        record(model).animationList[0].linearizedSamples = baked;
    }
    // Reads sample a + 1 too, so a may be at most 15.
    std::vector<double> blend(int a, double amount) const {
        std::vector<double> out;
        for (std::size_t k = 0; k < 4; ++k) {
            out.push_back(baked[std::size_t(a)][k] * (1 - amount) + baked[std::size_t(a) + 1][k] * amount);
        }
        return out;
    }
    int model = -1;
    std::vector<std::vector<double>> baked;
};

TEST_F(BakedRoadTest, BlendsTheNeighbouringSamples) {
    for (double mode : {0.0, 1.0, 2.0, 3.0}) {
        EXPECT_EQ(kaz_sample_create(model, 0, mode, 0), blend(0, 0));
        EXPECT_EQ(kaz_sample_create(model, 0, mode, 0.5), blend(8, 0));
        // Time 1 is taken as 0.99999 so that a following sample exists: 16 * 0.99999 = 15.99984
        // selects samples 15 and 16 with weight 0.99984. Later times wrap, so 1.25 equals 0.25.
        EXPECT_EQ(kaz_sample_create(model, 0, mode, 1), blend(15, rt::frac(16 * 0.99999)));
        EXPECT_EQ(kaz_sample_create(model, 0, mode, 1.25), kaz_sample_create(model, 0, mode, 0.25));
    }
    EXPECT_NEAR(kaz_sample_create(model, 0, 0, 1)[0], 15.99984, 1e-9);
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(BakedRoadTest, ATimeJustBelowZeroUsesTheFirstPair) {
    // Plain wrapping would carry this time to just under 1 and pick the last pair, a visible jump
    // from the first sample.
    EXPECT_EQ(kaz_sample_create(model, 0, 0, -1e-11), blend(0, 0));
}

TEST_F(BakedRoadTest, ASingleBakedSampleIsReturnedAsItIs) {
    record(model).animationList[0].linearizedSamples.resize(1);
    // A single sample has no neighbour to blend with, so the time has no effect.
    EXPECT_EQ(kaz_sample_create(model, 0, 0, 0.7), baked[0]);
}

}  // namespace
}  // namespace kaz_test
