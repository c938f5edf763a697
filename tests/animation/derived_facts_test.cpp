// What the sampler keeps beside a model's slots, and what it does not. The bind pose keeps per bone
// the conjugate of its bind value and whether that is the identity; every write of the bind pose
// brings them up to date, so a sample after any edit is the one the slots give. Nothing is kept of
// the keyframe grid or of a bake: their slots are read afresh by every call.
#include <functional>

#include <kaz/animation/animation_linearize.h>
#include <kaz/animation/sample_create.h>
#include <kaz/animation/sample_from_pose.h>
#include "tests/animation/random_rig.h"
#include "tests/animation/sampling_oracle.h"

namespace kaz_test {
namespace {

// The facts as the bind pose's slots give them, worked out here independently.
::testing::AssertionResult FactsMatchTheSlots(const BindPose& bind) {
    for (std::size_t b = 0; b < bind.size(); ++b) {
        const DQ& q = bind[b].dq;
        const bool identity = q[3] == 1 && q[0] == 0 && q[1] == 0 && q[2] == 0 && q[4] == 0 && q[5] == 0 &&
                              q[6] == 0 && q[7] == 0;
        if (bind.facts(b).identity != identity)
            return ::testing::AssertionFailure() << "identity of bone " << b;
        if (!SameBits(bind.facts(b).conjugate, conjugate(q)))
            return ::testing::AssertionFailure() << "conjugate of bone " << b;
    }
    return ::testing::AssertionSuccess();
}

class DerivedFactsTest : public RigTest {
  protected:
    void SetUp() override {
        RandomRig r(11);
        std::vector<BindBone> identityBind(6);
        for (int b = 0; b < 6; ++b)
            identityBind[std::size_t(b)] = {.dq = kIdentity, .parent = b == 0 ? 0 : b - 1};
        model = make_model(identityBind, {r.animation(6, 4, false), r.animation(6, 3, false)});
        random = r.rigid();
    }

    // The samples of both roads and of a pose, in every mode, against the oracle.
    ::testing::AssertionResult SamplesMatchTheOracle() {
        for (const double mode : {0.0, 1.0, 2.0, 3.0}) {
            for (const double t : {0.0, 0.3, 0.77, 1.0}) {
                for (const int a : {0, 1}) {
                    auto same = SameBits(kaz_sample_create(model, a, mode, t),
                                         kaz_oracle::sample_create(model, a, mode, t));
                    if (!same) return same << " (animation " << a << ", mode " << mode << ", t " << t << ")";
                }
            }
        }
        std::vector<double> pose = kaz_oracle::pose_create(model, 0, 0, 0.4);
        return SameBits(kaz_sample_create_from_pose(pose), kaz_oracle::sample_create_from_pose(pose));
    }

    int model = -1;
    DQ random{};
};

TEST_F(DerivedFactsTest, EveryWriteOfTheBindPoseKeepsItsFactsTrue) {
    struct Edit {
        const char* what;
        std::function<void(BindPose&)> apply;
    };
    const DQ signedZeroIdentity{-0.0, 0, -0.0, 1, -0.0, -0.0, 0, -0.0};
    const std::vector<Edit> edits{
        {"a bone turned", [&](BindPose& p) { p.set(2, {.dq = random, .parent = 1}); }},
        {"the root moved", [&](BindPose& p) { p.set(0, {.dq = translation(1, 2, 3), .parent = 0}); }},
        {"a bone back to the identity, with signed zeros",
         [&](BindPose& p) { p.set(2, {.dq = signedZeroIdentity, .parent = 1}); }},
        {"a bone whose rotation is almost the identity",
         [&](BindPose& p) {
             p.set(3, {.dq = {0, 0, 1e-300, 1, 0, 0, 0, 0}, .parent = 2});
         }},
        {"a parent after its child", [&](BindPose& p) { p.set(1, {.dq = p[1].dq, .parent = 4}); }},
        {"a bone added", [&](BindPose& p) { p.push_back({.dq = random, .parent = 0}); }},
        {"the added bone removed", [&](BindPose& p) { p.pop_back(); }},
        {"one bone fewer than the grid", [&](BindPose& p) { p.pop_back(); }},
        {"a whole new bind pose", [&](BindPose& p) { p = chain_rig(6); }},
        {"a copy of another bind pose", [&](BindPose& p) { p = BindPose(chain_rig(7)); }},
        {"no bind pose", [&](BindPose& p) { p.clear(); }},
        {"identity again",
         [&](BindPose& p) { p = std::vector<BindBone>(6, BindBone{.dq = kIdentity, .parent = 0}); }},
    };
    ASSERT_TRUE(SamplesMatchTheOracle());
    for (const Edit& e : edits) {
        e.apply(record(model).bindPose);
        EXPECT_TRUE(FactsMatchTheSlots(record(model).bindPose)) << e.what;
        EXPECT_TRUE(SamplesMatchTheOracle()) << e.what;
    }
}

TEST_F(DerivedFactsTest, WritesOfBonesThatAreNotThereAreReported) {
    BindPose& bind = record(model).bindPose;
    bind.set(6, {.dq = random, .parent = 0});
    EXPECT_TRUE(log.contains(rt::LogKind::error, "BindPose::set: no bone 6 in a bind pose of 6"));
    EXPECT_EQ(bind.size(), 6u);
    bind.clear();
    bind.pop_back();
    EXPECT_TRUE(log.contains(rt::LogKind::error, "BindPose::pop_back: the bind pose has no bones"));
    EXPECT_TRUE(bind.empty());
}

TEST_F(DerivedFactsTest, ACopiedRecordKeepsTrueFacts) {
    record(model).bindPose.set(4, {.dq = random, .parent = 3});
    const BindPose copy = record(model).bindPose;
    EXPECT_TRUE(FactsMatchTheSlots(copy));
    EXPECT_FALSE(copy.facts(4).identity);
    EXPECT_TRUE(copy.facts(3).identity);
}

TEST_F(DerivedFactsTest, GridAndBakeEditsAreSeenByTheNextSample) {
    RandomRig r(12);
    const std::vector<std::function<void(AnimationEntry&)>> edits{
        [&](AnimationEntry& a) { a.grid.values[5] = r.rigid(); },
        [&](AnimationEntry& a) { a.grid.time[1] = 0.6; },
        [&](AnimationEntry& a) { a.grid = r.animation(6, 7, false).grid; },
        [&](AnimationEntry& a) { a.grid.boneCount = 4; },
        [&](AnimationEntry& a) { a.grid.time.clear(), a.grid.values.clear(); },
    };
    for (const auto& edit : edits) {
        edit(record(model).animationList[0]);
        EXPECT_TRUE(SamplesMatchTheOracle());
    }
    // A bake, then its samples edited and shortened, then undone.
    kaz_animation_linearize(model, 1, 0, 8);
    EXPECT_TRUE(SamplesMatchTheOracle());
    auto& baked = record(model).animationList[1].linearizedSamples;
    baked[3][10] = 42;
    baked.resize(2);
    EXPECT_TRUE(SamplesMatchTheOracle());
    baked.clear();
    EXPECT_TRUE(SamplesMatchTheOracle());
}

}  // namespace
}  // namespace kaz_test
