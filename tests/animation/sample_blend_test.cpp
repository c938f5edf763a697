// Mixing samples: plain and bone-normalised blends.
#include <cmath>
#include <limits>

#include <kaz/animation/sample_blend.h>
#include "tests/animation/rig_fixture.h"
#include "tests/support/case_names.h"

namespace kaz_test {
namespace {

// Sine and cosine of 45 degrees, the rotation elements halfway between no turn and a half turn.
const double kHalf = std::sqrt(0.5);

// One bone of eight values followed by the two trailing ones, animation index and model id. The
// indices differ (2 and 5) while the ids agree (3), so a blend shows what happens to each.
const std::vector<double> kA{0.1, 0.2, 0.3, 0.9, 0.4, 0.5, 0.6, 0.7, 2, 3};
const std::vector<double> kB{0.9, 0.8, 0.7, 0.1, 0.6, 0.5, 0.4, 0.3, 5, 3};

TEST(SampleBlendTest, EndsGiveTheInputsExactly) {
    // Exact equality holds here because the weights are 0 and 1, or two halves of the same number,
    // which add up without rounding.
    EXPECT_EQ(kaz_sample_blend(kA, kB, 0), kA);
    EXPECT_EQ(kaz_sample_blend(kA, kB, 1), kB);
    EXPECT_EQ(kaz_sample_blend(kA, kA, 0.5), kA);
}

TEST(SampleBlendTest, MixesTrailingValuesByTheSameFormula) {
    const std::vector<double> r = kaz_sample_blend(kA, kB, 0.3);
    ASSERT_EQ(r.size(), 10u);
    // 2 * 0.7 + 5 * 0.3 = 2.9: the animation index is mixed like any other number.
    EXPECT_EQ(r[8], 2.9);
    EXPECT_EQ(r[9], std::nextafter(3.0, 0.0));  // the model id a unit in the last place below 3
    for (std::size_t k = 0; k < 10; ++k) EXPECT_EQ(r[k], kA[k] * 0.7 + kB[k] * 0.3);
}

TEST(SampleBlendTest, AmountIsNotClamped) {
    // The weights become -1 and 2, so the first element is -0.1 + 1.8 = 1.7, outside the range of
    // its inputs.
    EXPECT_DOUBLE_EQ(kaz_sample_blend(kA, kB, 2)[0], 0.1 * -1 + 0.9 * 2);
}

TEST(SampleBlendTest, LengthFollowsA) {
    std::vector<double> longer = kB;
    longer.insert(longer.end(), {7, 7, 7});
    EXPECT_EQ(kaz_sample_blend(kA, longer, 0.5).size(), kA.size());
    // The normalised form returns whole bones only: of kA's ten values eight remain, without the
    // index and id.
    EXPECT_EQ(kaz_sample_blend_normalized(kA, longer, 0.5).size(), 8u);
    EXPECT_EQ(kaz_sample_blend(std::vector<double>{0, 3}, std::vector<double>{1, 3}, 0.5),
              (std::vector<double>{0.5, 3}));
}

TEST(SampleBlendTest, EmptyOrBonelessAGivesNoSample) {
    EXPECT_TRUE(kaz_sample_blend({}, kB, 0.5).empty());
    EXPECT_TRUE(kaz_sample_blend_normalized({}, kB, 0.5).empty());
    EXPECT_TRUE(
        kaz_sample_blend_normalized(std::vector<double>{0, 3}, std::vector<double>{1, 3}, 0.5).empty());
}

TEST(SampleBlendTest, ShortBKeepsAsValuesPastItsEnd) {
    const std::vector<double> shortB{1, 1};
    const std::vector<double> r = kaz_sample_blend(kA, shortB, 0.5);
    ASSERT_EQ(r.size(), kA.size());
    // Only the two elements that b has are mixed, here 0.05 + 0.5; from index 2 on, a's values
    // come through unweighted.
    EXPECT_EQ(r[0], 0.1 * 0.5 + 0.5);
    for (std::size_t k = 2; k < kA.size(); ++k) EXPECT_EQ(r[k], kA[k]);
    EXPECT_EQ(kaz_sample_blend_normalized(kA, shortB, 0.5).size(), 8u);
}

TEST(SampleBlendTest, OppositeSignsCancelInThePlainBlend) {
    const std::vector<double> a{0, 0, 0, 1, 0, 0, 0, 0, 0, 1}, b{0, 0, 0, -1, 0, 0, 0, 0, 0, 1};
    const std::vector<double> r = kaz_sample_blend(a, b, 0.5);
    // The plain blend neither aligns signs nor normalises, so 0.5 - 0.5 leaves a zero rotation
    // although both inputs stand for the same pose.
    for (int k = 0; k < 8; ++k) EXPECT_EQ(r[std::size_t(k)], 0);
}

struct NormalizedCase {
    const char* what;
    DQ a, b;
    double amount;
    DQ want;
};

class BlendNormalizedTest : public ::testing::TestWithParam<NormalizedCase> {};

TEST_P(BlendNormalizedTest, UnitBones) {
    const NormalizedCase& c = GetParam();
    std::vector<double> a(c.a.begin(), c.a.end()), b(c.b.begin(), c.b.end());
    // The index and id are needed for a complete sample, but the result is compared with the eight
    // bone values alone.
    a.insert(a.end(), {0, 3});
    b.insert(b.end(), {0, 3});
    expect_near(kaz_sample_blend_normalized(a, b, c.amount),
                std::vector<double>(c.want.begin(), c.want.end()));
}

// The second case mixes to rotation (0.5, 0, 0, 0.5) and dual (0.25, 0, 0, 0). Dividing by the
// rotation's length, 0.7071, gives a dual x of 0.3536; taking out the dual part's component along
// the rotation, 0.25 * 0.7071, leaves 0.1768 in x and -0.1768 in w. In the last case the rotation
// is too short to divide by: it becomes (1, 0, 0, 0), the dual part keeps its scale, and the same
// projection removes its 0.3.
INSTANTIATE_TEST_SUITE_P(
    Bones, BlendNormalizedTest,
    ::testing::Values(
        NormalizedCase{"identity to half turn about z",
                       kIdentity,
                       {0, 0, 1, 0, 0, 0, 0, 0},
                       0.5,
                       {0, 0, kHalf, kHalf, 0, 0, 0, 0}},
        NormalizedCase{"translation to half turn about x",
                       {0, 0, 0, 1, 0.5, 0, 0, 0},
                       {1, 0, 0, 0, 0, 0, 0, 0},
                       0.5,
                       {kHalf, 0, 0, kHalf, std::sqrt(2.0) / 8, 0, 0, -std::sqrt(2.0) / 8}},
        NormalizedCase{
            "opposite signs fall back", kIdentity, {0, 0, 0, -1, 0, 0, 0, 0}, 0.5, {1, 0, 0, 0, 0, 0, 0, 0}},
        NormalizedCase{"short rotation falls back",
                       {1e-11, 0, 0, 0, 0.3, 0.2, 0.1, 0.05},
                       {1e-11, 0, 0, 0, 0.3, 0.2, 0.1, 0.05},
                       0.5,
                       {1, 0, 0, 0, 0, 0.2, 0.1, 0.05}}),
    [](const auto& info) { return case_name(info.param.what); });

}  // namespace
}  // namespace kaz_test
