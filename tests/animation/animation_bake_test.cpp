// Finding animations by name and baking them into samples.
#include <limits>

#include <kaz/animation/animation_linearize.h>
#include <kaz/animation/animation_lookup.h>
#include <kaz/animation/sample_blend.h>
#include <kaz/animation/sample_create.h>
#include <kaz/runtime/numeric.h>
#include "tests/animation/rig_fixture.h"
#include "tests/support/case_names.h"

namespace kaz_test {
namespace {

// A chain of three bones with four animations, two of them named "Run", all unbaked at the start
// of each test.
class BakeTest : public RigTest {
  protected:
    void SetUp() override {
        bind = chain_rig(3);
        std::vector<DQ> rest{kIdentity, local_bind_value(bind, 1), local_bind_value(bind, 2)};
        std::vector<DQ> moved{translation(0, 1, 0), multiply(rest[1], rigid(0.8, {0, 0, 1}, {0, 0, 0})),
                              multiply(rest[2], rigid(-0.5, {0, 1, 0}, {0, 0, 0}))};
        // The keys are unevenly spaced and end at 0.8, so evenly spaced bake times fall between
        // keys and, at 1, after the last one.
        const std::vector<Key> keys{{0, rest}, {0.3, moved}, {0.6, rest}, {0.8, moved}};
        model = make_model(bind, {animation("Idle", keys), animation("Run", keys), animation("Jump1", keys),
                                  animation("Run", {{0, rest}})});
    }
    // The reference is into the model's record and shows later bakes, so a test that needs the
    // earlier samples has to copy them.
    const std::vector<std::vector<double>>& baked(int a) {
        return record(model).animationList[std::size_t(a)].linearizedSamples;
    }
    std::vector<BindBone> bind;
    int model = -1;
};

TEST_F(BakeTest, LookupByName) {
    EXPECT_EQ(kaz_animation_get_index(model, "Jump1"), 2);
    EXPECT_EQ(kaz_animation_get_index(model, "Run"), 1);  // the first of two
    // Names are matched with regard to case.
    EXPECT_EQ(kaz_animation_get_index(model, "run"), -1);
    EXPECT_EQ(kaz_animation_get_index(model, "Walk"), -1);
    EXPECT_EQ(kaz_animation_get_index(make_model({}, {}), "Idle"), -1);
    EXPECT_EQ(kaz_animation_get_index(-3, "Idle"), -1);
}

// A number meets only the 0 in the baked-samples slot of an unbaked animation: at list position
// 3a + 2 of the first such animation a, it gives (3a + 2) / 3.
TEST_F(BakeTest, LookupByNumberMeetsTheFirstUnbakedAnimation) {
    // Animation 0 is unbaked, so its slot is at position 2 and the result is 2 / 3. The comparison
    // has a tolerance: 1e-10 still meets the 0, while 2e-10 below does not.
    for (const double zero : {0.0, 1e-10, -1e-10}) EXPECT_EQ(kaz_animation_get_index(model, zero), 2.0 / 3);
    for (const double other : {1.0, 2.0 / 3, 2e-10, -2e-10, 3.0, std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_EQ(kaz_animation_get_index(model, other), -1) << other;
    }
    kaz_animation_linearize(model, 0, 0, 4);
    // With animation 0 baked, animation 1 is the first unbaked: (3 * 1 + 2) / 3.
    EXPECT_EQ(kaz_animation_get_index(model, 0), 5.0 / 3);
    kaz_animation_linearize(model, 2, 0, 4);
    EXPECT_EQ(kaz_animation_get_index(model, 0), 5.0 / 3);  // the first unbaked one
    kaz_animation_linearize(model, 1, 0, 4);
    // Only animation 3 is left unbaked: (3 * 3 + 2) / 3.
    EXPECT_EQ(kaz_animation_get_index(model, 0), 11.0 / 3);
    kaz_animation_linearize(model, 3, 0, -1);  // no sample: the slot holds no number now
    EXPECT_EQ(kaz_animation_get_index(model, 0), -1);
    kaz_animation_linearize(model, 3, 0, 4);
    EXPECT_EQ(kaz_animation_get_index(model, 0), -1);  // all baked
    EXPECT_EQ(kaz_animation_get_index(make_model({}, {}), 0), -1);
    EXPECT_EQ(kaz_animation_get_index(-3, 0), -1);
}

// A frame count and the times at which the bake should take its samples. For 2.5 frames the step
// is 1 / 2.5 = 0.4, and the next time after 0.8 would be past 1.
struct CountCase {
    double frames;
    std::vector<double> times;
};

class BakeCountTest : public BakeTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(BakeCountTest, SamplesAtEvenTimes) {
    const CountCase& c = GetParam();
    std::vector<std::vector<double>> want;
    // The expected samples are made before baking, because afterwards kaz_sample_create reads the
    // bake instead of the keys.
    for (double t : c.times) want.push_back(kaz_sample_create(model, 0, 0, t));
    EXPECT_EQ(kaz_animation_linearize(model, 0, 0, c.frames), 0);
    ASSERT_EQ(baked(0).size(), c.times.size());
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(baked(0)[i], want[i]) << i;
}

INSTANTIATE_TEST_SUITE_P(Frames, BakeCountTest,
                         ::testing::Values(CountCase{1, {0, 1}}, CountCase{2.5, {0, 0.4, 0.8}},
                                           CountCase{4, {0, 0.25, 0.5, 0.75, 1}},
                                           // Below one interval: two samples, as for 1.
                                           CountCase{0, {0, 1}}, CountCase{0.5, {0, 1}}),
                         [](const auto& info) { return "frames" + case_name(info.param.frames); });

TEST_F(BakeTest, SixteenFramesStoreSeventeenSamples) {
    kaz_animation_linearize(model, 0, 0, 16);
    ASSERT_EQ(baked(0).size(), 17u);
    // Three bones of 8 numbers and 2 more at the end of the sample.
    EXPECT_EQ(baked(0).back().size(), 26u);
}

TEST_F(BakeTest, BakedSamplesAtTheBakeTimesEqualTheUnbakedSamples) {
    std::vector<std::vector<double>> unbaked;
    // Time 1 is left out: reading a bake there gives a blend of its last two samples, not the last
    // one. Sixteenths are exact in binary, so the results can be compared for equality.
    for (int i = 0; i < 16; ++i) unbaked.push_back(kaz_sample_create(model, 1, 0, i / 16.0));
    kaz_animation_linearize(model, 1, 0, 16);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(kaz_sample_create(model, 1, 3, i / 16.0), unbaked[std::size_t(i)]) << i;
}

TEST_F(BakeTest, BakingAnimationOneWritesOnlyItsSlot) {
    kaz_animation_linearize(model, 1, 0, 4);
    EXPECT_TRUE(baked(0).empty());
    EXPECT_EQ(baked(1).size(), 5u);
    EXPECT_TRUE(baked(2).empty());
    EXPECT_EQ(record(model).animationList[1].name, "Run");
}

TEST_F(BakeTest, RebakingResamplesTheEarlierBake) {
    kaz_animation_linearize(model, 0, 0, 16);
    const std::vector<std::vector<double>> first = baked(0);
    kaz_animation_linearize(model, 0, 3, 8);  // the mode has no effect now
    ASSERT_EQ(baked(0).size(), 9u);
    // Time k / 8 of the new bake is time 2k / 16 of the old one, which falls exactly on a stored
    // sample.
    for (std::size_t k = 0; k < 8; ++k) EXPECT_EQ(baked(0)[k], first[2 * k]) << k;
    // Time 1 is read at position 16 * 0.99999 = 15.99984, so the last new sample lies between the
    // old samples 15 and 16 with a weight of about 0.99984.
    EXPECT_EQ(baked(0)[8], kaz_sample_blend(first[15], first[16], rt::frac(16 * 0.99999)));
}

TEST_F(BakeTest, NegativeFramesUnbake) {
    // Kept to show that after unbaking the sample comes from the keys again.
    const std::vector<double> keyed = kaz_sample_create(model, 0, 0, 0.1);
    kaz_animation_linearize(model, 0, 0, 1);
    kaz_animation_linearize(model, 0, 0, -1);
    EXPECT_TRUE(baked(0).empty());
    EXPECT_EQ(kaz_sample_create(model, 0, 0, 0.1), keyed);
    kaz_animation_linearize(model, 0, 0, std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE(baked(0).empty());
}

TEST_F(BakeTest, RefusesWhatCannotBeBaked) {
    kaz_animation_linearize(model, 0, 0, 2);
    for (double frames : {std::numeric_limits<double>::infinity(), kKazMaxBakeFrames + 1}) {
        log.clear();
        EXPECT_EQ(kaz_animation_linearize(model, 0, 0, frames), 0);
        // A refused frame count leaves the earlier bake of three samples in place and logs once.
        EXPECT_EQ(baked(0).size(), 3u);
        EXPECT_EQ(log.entries().size(), 1u);
    }
    log.clear();
    EXPECT_EQ(kaz_animation_linearize(model, 9, 0, 4), 0);
    EXPECT_EQ(kaz_animation_linearize(-2, 0, 0, 4), 0);
    EXPECT_EQ(log.entries().size(), 2u);
}

TEST_F(BakeTest, WithoutABindPoseErrorSamplesAreBaked) {
    record(model).bindPose.clear();
    kaz_animation_linearize(model, 0, 0, 2);
    // One error for each of the three samples baked.
    EXPECT_EQ(log.entries().size(), 3u);
    ASSERT_EQ(baked(0).size(), 3u);
    // An error sample has no bone values, only the two closing numbers.
    EXPECT_EQ(baked(0)[1], (std::vector<double>{0, double(model)}));
    log.clear();
    // Reading the bake does not look at the missing bind pose again, so nothing more is logged.
    EXPECT_EQ(kaz_sample_create(model, 0, 0, 0.3).size(), 2u);
    EXPECT_TRUE(log.entries().empty());
}

}  // namespace
}  // namespace kaz_test
