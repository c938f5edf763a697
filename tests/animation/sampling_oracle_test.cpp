// The sampling road against its literal oracle, bit for bit, on seeded random rigs: keyframe and
// baked sampling in every mode, blends, poses and samples made from poses, with the same debug
// messages.
#include <cmath>
#include <functional>
#include <limits>
#include <sstream>

#include <kaz/animation/animation_linearize.h>
#include <kaz/animation/pose.h>
#include <kaz/animation/sample_blend.h>
#include <kaz/animation/sample_create.h>
#include <kaz/animation/sample_from_pose.h>
#include <kaz/math/simd_roads.h>
#include "tests/animation/random_rig.h"
#include "tests/animation/sampling_oracle.h"

namespace kaz_test {
namespace {

using Result = std::vector<double>;

// One call's outcome. The messages are kept beside the values so that a road returning the right
// doubles but reporting a failure differently still fails the comparison.
struct Logged {
    Result value;
    std::vector<rt::LogEntry> log;
};

Logged run(const std::function<Result()>& call) {
    // The capture must exist before the call, and its entries are read before it goes out of
    // scope, so each run is judged by its own messages.
    rt::LogCapture capture;
    Result value = call();
    return {std::move(value), capture.entries()};
}

// The same doubles and the same messages from the road and from its oracle.
::testing::AssertionResult SameAsOracle(const std::function<Result()>& road,
                                        const std::function<Result()>& oracle) {
    // The road runs first and the oracle second, each under its own capture. Both read the same
    // model records, so neither callable may change a record the other depends on.
    const Logged got = run(road), want = run(oracle);
    ::testing::AssertionResult same = SameBits(got.value, want.value);
    if (!same) return same;
    // Comparing the counts first keeps the index into want.log valid in the loop below, which then
    // demands the same messages in the same order.
    if (got.log.size() != want.log.size())
        return ::testing::AssertionFailure() << got.log.size() << " messages, want " << want.log.size();
    for (std::size_t i = 0; i < got.log.size(); ++i) {
        if (got.log[i].kind != want.log[i].kind || got.log[i].text != want.log[i].text)
            return ::testing::AssertionFailure()
                   << "message \"" << got.log[i].text << "\", want \"" << want.log[i].text << "\"";
    }
    return ::testing::AssertionSuccess();
}

using Into = std::function<std::size_t(std::span<double>)>;

// Both forms of a script against the oracle: the vector form, and the span form through storage
// larger than any result here.
::testing::AssertionResult BothFormsAsOracle(const std::function<Result()>& vector, const Into& into,
                                             const std::function<Result()>& oracle) {
    ::testing::AssertionResult same = SameAsOracle(vector, oracle);
    if (!same) return same << " (vector form)";
    same = SameAsOracle(
        [&] {
            Result storage(4096);
            // The span form returns how many values it wrote. Cutting the storage to that count
            // puts the count itself under test, since a wrong one changes the length of the
            // compared vector.
            storage.resize(into(storage));
            return storage;
        },
        oracle);
    if (!same) return same << " (span form)";
    return same;
}

std::string describe(unsigned seed, int animation, double mode, double t) {
    std::ostringstream out;
    // Seventeen significant digits are enough to read back the identical double, so a printed mode
    // and t reproduce the failing case exactly.
    out.precision(17);
    out << "seed " << seed << ", animation " << animation << ", mode " << mode << ", t " << t;
    return out.str();
}

// Run on the wider SIMD roads (where the processor has them) and on the baseline road.
class SamplingMatchesOracleTest : public RigTest, public ::testing::WithParamInterface<bool> {
  protected:
    void SetUp() override { kaz::allow_wide_simd(GetParam()); }
    void TearDown() override {
        // The switch outlives the test object, so the baseline runs must turn the wide roads back
        // on for whatever test follows.
        kaz::allow_wide_simd(true);
        RigTest::TearDown();
    }
    // A random model: usually a bind pose for the grids' bones; sometimes none, a shorter or a longer
    // one; one to three animations, one of them without keys now and then.
    int random_model(RandomRig& r) {
        // One bone count is shared by the model's animations, so a single bind pose can fit each
        // grid.
        const int bones = r.bone_count();
        std::vector<AnimationEntry> animations;
        const int count = 1 + r.below(3);
        for (int a = 0; a < count; ++a) {
            const int keys = r.chance(0.05) ? 0 : r.key_count();
            animations.push_back(r.animation(bones, keys, r.chance(0.2)));
        }
        // The chances are tried in turn, so about 86% of models (0.95 cubed) keep a matching bind
        // pose. With none or one bone too few, sample_create takes its error path; with two extra
        // it samples the grid's bones as usual. Samples from poses behave the other way round: two
        // extra bones make the pose too short, while one too few just skins fewer bones, unless
        // that leaves none.
        int bindBones = bones;
        if (r.chance(0.05))
            bindBones = 0;
        else if (r.chance(0.05))
            bindBones = bones - 1;
        else if (r.chance(0.05))
            bindBones = bones + 2;
        return make_model(r.bind_pose(bindBones), std::move(animations));
    }
    const std::vector<double>& times(int model, int animation) {
        // The function returns a reference, so an index outside the list needs an empty vector
        // that outlives the call.
        static const std::vector<double> none;
        const auto& list = record(model).animationList;
        return animation >= 0 && animation < int(list.size()) ? list[std::size_t(animation)].grid.time : none;
    }
    // An animation index, now and then one the model does not have.
    int random_animation(RandomRig& r, int model) {
        const int count = static_cast<int>(record(model).animationList.size());
        // The two bad indexes lie directly on either side of the valid range. A model needs at
        // least one animation here, which random_model guarantees.
        return r.chance(0.03) ? r.pick({-1, count}) : r.below(count);
    }
};

TEST_P(SamplingMatchesOracleTest, KeyframeRoad) {
    for (unsigned seed = 0; seed < 300; ++seed) {
        RandomRig r(seed);
        const int model = r.chance(0.02) ? -5 : random_model(r);
        for (int i = 0; i < 30; ++i) {
            // The negative model number has no record to ask for animations or key times, so fixed
            // values stand in and the lookups are skipped.
            const int a = model < 0 ? 0 : random_animation(r, model);
            const double mode = r.mode(), t = model < 0 ? 0.5 : r.time(times(model, a));
            ASSERT_TRUE(BothFormsAsOracle(
                [&] { return kaz_sample_create(model, a, mode, t); },
                [&](std::span<double> out) { return kaz_sample_create(model, a, mode, t, out); },
                [&] { return kaz_oracle::sample_create(model, a, mode, t); }))
                << describe(seed, a, mode, t);
        }
    }
}

// A pose does not depend on the bind pose, so models whose bind pose is absent or too short still
// yield full poses here, although sampling them fails.
TEST_P(SamplingMatchesOracleTest, PoseCreation) {
    for (unsigned seed = 0; seed < 200; ++seed) {
        RandomRig r(seed);
        const int model = random_model(r);
        for (int i = 0; i < 20; ++i) {
            const int a = random_animation(r, model);
            const double mode = r.mode(), t = r.time(times(model, a));
            ASSERT_TRUE(BothFormsAsOracle(
                [&] { return kaz_pose_create(model, a, mode, t); },
                [&](std::span<double> out) { return kaz_pose_create(model, a, mode, t, out); },
                [&] { return kaz_oracle::pose_create(model, a, mode, t); }))
                << describe(seed, a, mode, t);
        }
    }
}

TEST_P(SamplingMatchesOracleTest, SamplesFromPoses) {
    for (unsigned seed = 0; seed < 200; ++seed) {
        RandomRig r(seed);
        const int model = random_model(r);
        for (int i = 0; i < 10; ++i) {
            const int a = random_animation(r, model);
            const double mode = r.mode(), t = r.time(times(model, a));
            // Building the input with the oracle keeps a difference in kaz_pose_create out of this
            // test. Even a failed pose holds its two trailing numbers, so the subtraction below
            // cannot wrap.
            Result pose = kaz_oracle::pose_create(model, a, mode, t);
            // Edits as the pose scripts and callers make them: bones replaced, scaled or zeroed.
            const std::size_t bones = (pose.size() - 2) / 8;
            // The limit is drawn again before each pass, so there are at most three edits and
            // later ones grow rarer. Testing bones first avoids drawing a bone index from an empty
            // range.
            for (int e = 0; bones > 0 && e < r.below(4); ++e) {
                const std::size_t b = std::size_t(r.below(int(bones)));
                const DQ v = r.key_value(r.chance(0.2));
                // Doubling is decided value by value, so a bone can end up scaled in part and far
                // from unit length, which the normalisation after skinning has to handle.
                for (std::size_t j = 0; j < 8; ++j) pose[8 * b + j] = r.chance(0.1) ? 2 * v[j] : v[j];
            }
            // Moves the model number to a neighbouring double. Both sides must settle it alike: a
            // plain cast to int, for example, would turn the value just below 3 into 2.
            if (r.chance(0.1)) pose.back() = std::nextafter(pose.back(), r.chance(0.5) ? 0.0 : 1e9);
            // Dropping eight values leaves a three-bone pose with 18 of its 26. A failed pose of
            // two values becomes empty, so this must come after the use of pose.back().
            if (r.chance(0.05))
                pose.erase(pose.begin(),
                           pose.begin() + std::ptrdiff_t(std::min<std::size_t>(8, pose.size())));
            ASSERT_TRUE(BothFormsAsOracle(
                [&] { return kaz_sample_create_from_pose(pose); },
                [&](std::span<double> out) { return kaz_sample_create_from_pose(pose, out); },
                [&] { return kaz_oracle::sample_create_from_pose(pose); }))
                << describe(seed, a, mode, t);
        }
    }
    // The first two are too short to name an animation and a model. The third names model 2 but
    // carries no bones, so it is refused whether or not that model exists.
    for (const Result& pose : {Result{}, Result{3}, Result{1, 2}}) {
        EXPECT_TRUE(SameAsOracle([&] { return kaz_sample_create_from_pose(pose); },
                                 [&] { return kaz_oracle::sample_create_from_pose(pose); }));
    }
}

TEST_P(SamplingMatchesOracleTest, BakesAndTheBakedRoad) {
    for (unsigned seed = 0; seed < 120; ++seed) {
        RandomRig r(seed);
        const int model = random_model(r);
        const int a = r.below(static_cast<int>(record(model).animationList.size()));
        for (int bake = 0; bake < 2; ++bake) {  // a second bake resamples the first
            const double frames = r.pick({1.0, 2.0, 2.5, 4.0, 16.0, 60.0}), bakeMode = r.mode();
            std::vector<Result> want;
            // Both ends are included: 4 frames give five samples at 0, 0.25, 0.5, 0.75 and 1,
            // while 2.5 frames give three at 0, 0.4 and 0.8.
            for (double i = 0; i - frames <= 1e-10; i += 1) {
                // These must be computed before the library bakes, because the oracle reads the
                // same record and would otherwise sample the new bake instead of its source.
                want.push_back(kaz_oracle::sample_create(model, a, bakeMode, i / frames));
            }
            log.clear();
            kaz_animation_linearize(model, a, bakeMode, frames);
            const auto& baked = record(model).animationList[std::size_t(a)].linearizedSamples;
            ASSERT_EQ(baked.size(), want.size()) << seed;
            for (std::size_t k = 0; k < want.size(); ++k)
                ASSERT_TRUE(SameBits(baked[k], want[k])) << seed << " " << k;
            for (int i = 0; i < 30; ++i) {
                // No key times are passed because a baked animation is sampled from its evenly
                // spaced samples, not its grid. A rig that fails to sample also takes this road
                // once baked, as the bake is checked before the bind pose.
                const double mode = r.mode(), t = r.time({});
                ASSERT_TRUE(BothFormsAsOracle(
                    [&] { return kaz_sample_create(model, a, mode, t); },
                    [&](std::span<double> out) { return kaz_sample_create(model, a, mode, t, out); },
                    [&] { return kaz_oracle::sample_create(model, a, mode, t); }))
                    << describe(seed, a, mode, t);
            }
        }
    }
}

TEST_P(SamplingMatchesOracleTest, BakedSamplesOfUnequalLengths) {
    for (unsigned seed = 0; seed < 100; ++seed) {
        RandomRig r(seed);
        const int model = make_model({}, {marker_animation({0, 0.5})});
        // A single sample is returned as it is. With three, a wrapped time of 0.6 gives 0.6 * 2 =
        // 1.2, so samples 1 and 2 are mixed with amount 0.2.
        std::vector<Result> baked(std::size_t(1 + r.below(6)));
        for (Result& s : baked) {
            // The result takes the length of the earlier sample: 10 values followed by 2 mix the
            // first two and copy the other eight.
            s.resize(std::size_t(r.pick({0, 1, 2, 10, 26})));
            for (double& v : s) v = r.uniform(-2, 2);
        }
        record(model).animationList[0].linearizedSamples = baked;
        for (int i = 0; i < 20; ++i) {
            const double t = r.time({});
            ASSERT_TRUE(SameAsOracle([&] { return kaz_sample_create(model, 0, 0, t); },
                                     [&] { return kaz_oracle::sample_create(model, 0, 0, t); }))
                << seed << " " << t;
        }
    }
}

TEST_P(SamplingMatchesOracleTest, Blends) {
    for (unsigned seed = 0; seed < 2000; ++seed) {
        RandomRig r(seed);
        const auto random_sample = [&](std::size_t n) {
            Result s(n);
            for (double& v : s)
                v = r.chance(0.01) ? std::numeric_limits<double>::quiet_NaN() : r.uniform(-2, 2);
            // Now and then a bone whose mix can reach the normalisation's fallback.
            if (n >= 8 && r.chance(0.2)) std::fill(s.begin(), s.begin() + 4, r.pick({0.0, 1e-11, -0.0}));
            return s;
        };
        // Sizes sit around whole bones of eight values. The plain blend keeps a tail, so 515
        // values stay 515, whereas the normalised one returns whole bones and gives 512.
        const std::size_t n = std::size_t(r.pick({0, 1, 2, 7, 8, 10, 26, 514, 515}));
        const Result A = random_sample(n);
        // B may be shorter or up to 11 values longer than A, and may end inside a bone. Where B
        // has run out, A's value is used unmixed; B's surplus is ignored.
        const Result B = random_sample(r.chance(0.8) ? n : std::size_t(r.below(int(n) + 12)));
        const double amount = r.amount();
        ASSERT_TRUE(
            BothFormsAsOracle([&] { return kaz_sample_blend(A, B, amount); },
                              [&](std::span<double> out) { return kaz_sample_blend(A, B, amount, out); },
                              [&] { return kaz_oracle::sample_blend(A, B, amount); }))
            << seed;
        ASSERT_TRUE(BothFormsAsOracle(
            [&] { return kaz_sample_blend_normalized(A, B, amount); },
            [&](std::span<double> out) { return kaz_sample_blend_normalized(A, B, amount, out); },
            [&] { return kaz_oracle::sample_blend_normalized(A, B, amount); }))
            << seed;
    }
}

// Each test above runs once per value. Without wider roads on the processor, both runs take the
// baseline.
INSTANTIATE_TEST_SUITE_P(Roads, SamplingMatchesOracleTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // The name becomes the last part of the test's full name, so a
                             // failure shows which setting it ran under.
                             return info.param ? "Wide" : "Baseline";
                         });

}  // namespace
}  // namespace kaz_test
