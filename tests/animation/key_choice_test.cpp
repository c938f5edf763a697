// The time wrap, the mode numbering and the key search shared by poses and samples.
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include <kaz/animation/interpolation.h>
#include <kaz/animation/key_choice.h>
#include "tests/support/case_names.h"

namespace {

// An exact expected result: the inputs are picked so that wrapping by whole cycles adds no
// rounding, and the test can compare with EXPECT_EQ.
struct WrapCase {
    double time, wrapped;
};

class WrapTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapTest, BringsTheTimeIntoTheCycle) {
    EXPECT_EQ(kaz__wrap_time(GetParam().time), GetParam().wrapped);
}

// Both ends of the cycle are kept: 1 stays 1, whole times above it (2, 3) come down to 1, and
// negative whole times come up to 0. A time within 1e-10 outside the range is returned as it is,
// not snapped, so 1 + 1e-11 must come back with its excess.
INSTANTIATE_TEST_SUITE_P(Times, WrapTest,
                         ::testing::Values(WrapCase{1.5, 0.5}, WrapCase{-0.25, 0.75}, WrapCase{1, 1},
                                           WrapCase{2, 1}, WrapCase{3, 1}, WrapCase{-1, 0}, WrapCase{-2, 0},
                                           WrapCase{1.25, 0.25}, WrapCase{1 + 1e-11, 1 + 1e-11},
                                           WrapCase{-1e-11, -1e-11}, WrapCase{0, 0}, WrapCase{1000.25, 0.25},
                                           WrapCase{-1000.25, 0.75},
                                           // No finite number: the start of the cycle.
                                           WrapCase{std::numeric_limits<double>::quiet_NaN(), 0},
                                           WrapCase{std::numeric_limits<double>::infinity(), 0},
                                           WrapCase{-std::numeric_limits<double>::infinity(), 0}),
                         [](const auto& info) { return "at_" + kaz_test::case_name(info.param.time); });

// Checks the function against plain stepping by 1. For these values each step is exact in double,
// so the two results must be equal to the last bit. 12.0 stops at 1, because 1 - 1 is not above
// the tolerance, and 5.0000000001 ends within rounding of the tolerance itself.
TEST(WrapTest, ClosedFormMatchesTheSteps) {
    for (double t : {4.3, 7.77, 12.0, 123.456, -4.3, -9.1, -57.0, 5.0000000001}) {
        double stepped = t;
        while (stepped - 1 > 1e-10) stepped -= 1;
        while (stepped < -1e-10) stepped += 1;
        EXPECT_EQ(kaz__wrap_time(t), stepped) << t;
    }
    // At 2^60 neighbouring doubles are 128 or more apart, so subtracting 1 changes nothing and the
    // stepping loop would not end. Only the range can be checked here.
    const double huge = std::ldexp(1.0, 60);
    EXPECT_GE(kaz__wrap_time(huge), 0);
    EXPECT_LE(kaz__wrap_time(huge), 1);
}

// Modes 0 to 3 are quadratic looped, quadratic clamped, linear looped and linear clamped. A value
// 1e-11 away from a mode still counts as that mode; the other values tried, NaN among them, give
// linear clamped.
struct ModeCase {
    double value;
    bool looped, quadratic;
};

class ModeTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ModeTest, Numbering) {
    const KazInterpolation m = kaz__interpolation_mode(GetParam().value);
    EXPECT_EQ(m.looped, GetParam().looped);
    EXPECT_EQ(m.quadratic, GetParam().quadratic);
}

INSTANTIATE_TEST_SUITE_P(Values, ModeTest,
                         ::testing::Values(ModeCase{0, true, true}, ModeCase{1, false, true},
                                           ModeCase{2, true, false}, ModeCase{3, false, false},
                                           ModeCase{-1, false, false}, ModeCase{0.5, false, false},
                                           ModeCase{1.5, false, false}, ModeCase{1e-11, true, true},
                                           ModeCase{2 - 1e-11, true, false},
                                           ModeCase{std::numeric_limits<double>::quiet_NaN(), false, false}),
                         [](const auto& info) { return "mode_" + kaz_test::case_name(info.param.value); });

// One search: key times, a time t already inside the cycle, and the keys and blend amount V it
// must give.
struct KeyCase {
    const char* what;
    double mode;
    std::vector<double> times;
    double t;
    int kA, kB, kC;
    double V;
};

class KeyChoiceTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyChoiceTest, ChoosesKeysAndAmount) {
    const KeyCase& c = GetParam();
    const KazKeyChoice k = kaz__choose_keys(c.times, kaz__interpolation_mode(c.mode), c.t);
    EXPECT_EQ(k.kA, c.kA) << c.what;
    EXPECT_EQ(k.kB, c.kB) << c.what;
    // Linear modes blend two keys only, so the 0 written for kC in their rows is a filler and is
    // not compared.
    if (kaz__interpolation_mode(c.mode).quadratic) {
        EXPECT_EQ(k.kC, c.kC) << c.what;
    }
    EXPECT_NEAR(k.V, c.V, 1e-12) << c.what;
}

// With this spacing a quadratic segment runs between the midpoints on either side of its middle
// key. For 0.3 that is 0.125 to 0.375 around key 1, so V = (0.3 - 0.125) / 0.25 = 0.7.
const std::vector<double> kQuarters{0, 0.25, 0.5, 0.75};

INSTANTIATE_TEST_SUITE_P(
    Ends, KeyChoiceTest,
    ::testing::Values(
        // Quadratic looped.
        KeyCase{"ql 0.05 wraps back", 0, kQuarters, 0.05, 3, 0, 1, 0.7},
        KeyCase{"ql 0.95 wraps forward", 0, kQuarters, 0.95, 3, 0, 1, 0.3},
        KeyCase{"ql 0", 0, kQuarters, 0, 3, 0, 1, 0.5}, KeyCase{"ql 1", 0, kQuarters, 1, 3, 0, 1, 0.5},
        KeyCase{"ql 0.3", 0, kQuarters, 0.3, 0, 1, 2, 0.7},
        KeyCase{"ql key time", 0, kQuarters, 0.5, 1, 2, 3, 0.5},
        KeyCase{"ql one key", 0, {0.4}, 0.9, 0, 0, 0, 0},
        // Quadratic clamped.
        KeyCase{"qc 0 start segment", 1, kQuarters, 0, 0, 0, 1, 0.5},
        KeyCase{"qc 0.8 end pass", 1, kQuarters, 0.8, 2, 3, 3, 0.7},
        KeyCase{"qc 0.9 holds the last key", 1, kQuarters, 0.9, 3, 3, 3, 0},
        KeyCase{"qc 1 holds the last key", 1, kQuarters, 1, 3, 3, 3, 0},
        KeyCase{"qc first key late, gap", 1, {0.1, 0.3}, 0.17, 0, 0, 1, 0},
        KeyCase{"qc first key late, start segment", 1, {0.1, 0.3}, 0.1, 0, 0, 1, 0.5 + 0.1 / 0.3},
        // Linear looped.
        KeyCase{"ll after the last key", 2, kQuarters, 0.9, 3, 0, 0, 0.6},
        KeyCase{"ll 0 gives key 0", 2, kQuarters, 0, 3, 0, 0, 1},
        KeyCase{"ll 1 gives key 0", 2, kQuarters, 1, 3, 0, 0, 1},
        KeyCase{"ll halfway past the end", 2, {0, 0.5, 0.75}, 0.875, 2, 0, 0, 0.5},
        // Linear clamped.
        KeyCase{"lc 0.3", 3, kQuarters, 0.3, 1, 2, 0, 0.2},
        KeyCase{"lc 0.25 gives key 1", 3, kQuarters, 0.25, 0, 1, 0, 1},
        KeyCase{"lc 0.9 holds the last key", 3, kQuarters, 0.9, 3, 3, 0, 0},
        KeyCase{"lc 0 holds key 0", 3, kQuarters, 0, 0, 0, 0, 0},
        KeyCase{"lc before a late first key holds key 0", 3, {0.2, 0.6}, 0.1, 0, 0, 0, 0},
        // Equal times never divide by zero.
        KeyCase{"lc equal times", 3, {0.5, 0.5}, 0.5, 0, 0, 0, 0},
        KeyCase{"ll equal times", 2, {0.5, 0.5, 0.5}, 0.7, 2, 0, 0, 0.2 / 1.0}),
    [](const auto& info) { return kaz_test::case_name(info.param.what); });

// The index 0 names no key here, so a caller has to test for an empty list before it reads keys.
TEST(KeyChoiceTest, NoKeysGiveZeros) {
    const KazKeyChoice k = kaz__choose_keys({}, kaz__interpolation_mode(0), 0.5);
    EXPECT_EQ(k.kA, 0);
    EXPECT_EQ(k.V, 0);
}

TEST(KeyChoiceTest, KeysStayInRangeForAnyTime) {
    // The first span is 0.1 - 0.9 = -0.8, which a search that trusts the order could turn into an
    // index outside the list.
    const std::vector<double> odd{0.9, 0.1, 0.5};  // not ascending
    for (double mode : {0.0, 1.0, 2.0, 3.0}) {
        for (double t = -0.1; t <= 1.1; t += 0.01) {
            const KazKeyChoice k = kaz__choose_keys(odd, kaz__interpolation_mode(mode), t);
            // Here kC must be a valid index in the linear modes too, though the table above does
            // not compare it there.
            for (int i : {k.kA, k.kB, k.kC}) {
                EXPECT_GE(i, 0);
                EXPECT_LT(i, 3);
            }
            EXPECT_FALSE(std::isnan(k.V));
        }
    }
}

}  // namespace
