/*
 * Pins down the exact results of the numeric functions: which ones round to single precision, when
 * tiny values become zero, how tolerant comparisons are and how numbers print. Most checks ask for
 * exact equality, because a difference in the last bits is what they look for.
 */
#include <kaz/runtime/numeric.h>

#include <gtest/gtest.h>

#include <kaz/runtime/report.h>

namespace {

// Two neighbouring roundings to single precision, as the toolkit writes them when it stores floats.
__attribute__((noinline)) void round_pair_to_float(double* out, double a, double b) {
    out[0] = static_cast<double>(static_cast<float>(a));
    out[1] = static_cast<double>(static_cast<float>(b));
}

// A canary for the build's options: an optimiser that drops these roundings changes stored values.
TEST(Numeric, RoundingToSinglePrecisionSurvivesTheOptimiser) {
    double out[2];
    round_pair_to_float(out, 0.1, 0.2);
    EXPECT_EQ(out[0], static_cast<double>(0.1f));
    EXPECT_EQ(out[1], static_cast<double>(0.2f));
    // 0.1f widened to double is not 0.1, so a dropped rounding shows here.
    EXPECT_NE(out[0], 0.1);
}

TEST(Numeric, SingleAndDoublePrecisionFunctions) {
    // sin and tan round argument and result to float; cos stays in double.
    EXPECT_EQ(rt::sin(1.0), static_cast<double>(std::sin(1.0f)));
    EXPECT_EQ(rt::tan(0.5), static_cast<double>(std::tan(0.5f)));
    EXPECT_EQ(rt::cos(1.0), std::cos(1.0));
    EXPECT_EQ(rt::point_distance_3d(0, 0, 0, 1, 1, 0), static_cast<double>(std::sqrt(2.0f)));
    // The root of 2 differs between the precisions, so it shows the rounding; the 5 below is exact
    // in both and could not.
    EXPECT_NE(rt::point_distance_3d(0, 0, 0, 1, 1, 0), std::sqrt(2.0));
    EXPECT_EQ(rt::point_distance(0, 0, 3, 4), 5.0);
}

TEST(Numeric, TinyResultsFlushToZero) {
    EXPECT_EQ(rt::sin(3.14159265358979), 0.0);
    EXPECT_EQ(rt::cos(3.14159265358979 / 2), 0.0);
    // This value and the next bracket the threshold: 9e-6 becomes zero, 2e-5 survives.
    EXPECT_EQ(rt::sin(9e-6), 0.0);
    EXPECT_NE(rt::sin(2e-5), 0.0);
    EXPECT_EQ(rt::arccos(1.0), 0.0);
}

TEST(Numeric, ArccosAndSqrtOutsideTheirDomainReport) {
    rt::LogCapture log;
    EXPECT_EQ(rt::arccos(1.5), 0.0);
    EXPECT_EQ(rt::arccos(-1.0000001), 0.0);
    EXPECT_EQ(rt::sqrt(-4.0), 0.0);
    EXPECT_EQ(log.count(rt::LogKind::error, "Error in function arccos()."), 2);
    EXPECT_EQ(log.count(rt::LogKind::error, "Cannot apply sqrt to negative number."), 1);
    EXPECT_EQ(rt::sqrt(2.0), std::sqrt(2.0));
    // Two arccos errors and one sqrt error make three, so the valid sqrt(2.0) logged nothing.
    EXPECT_EQ(log.entries().size(), 3u);
}

TEST(Numeric, TolerantComparison) {
    EXPECT_TRUE(rt::equal(1.0, 1.0 + 0.5e-10));
    EXPECT_FALSE(rt::equal(1.0, 1.0 + 1e-9));
    EXPECT_FALSE(rt::less(1.0, 1.0 + 1e-11));
    EXPECT_TRUE(rt::less(1.0, 1.0 + 1e-9));
    EXPECT_TRUE(rt::greater(1.0 + 1e-9, 1.0));
    EXPECT_FALSE(rt::truthy(0.5));
    EXPECT_TRUE(rt::truthy(0.50001));
}

TEST(Numeric, RemainderDivisionFracMedian) {
    // The remainder keeps the dividend's sign: -7.5 is -3 * 2 - 1.5.
    EXPECT_EQ(rt::mod(-7.5, 2.0), -1.5);
    // -3.5 is cut towards zero; rounding down would give -4.
    EXPECT_EQ(rt::div(-7.0, 2.0), -3.0);
    EXPECT_DOUBLE_EQ(rt::frac(-3.25), -0.25);
    EXPECT_EQ(rt::median({3, 1, 2}), 2.0);
    // With an even count the lower middle value is taken, not the mean 2.5.
    EXPECT_EQ(rt::median({4, 1, 3, 2}), 2.0);
    EXPECT_EQ(rt::lerp(2, 4, 0.25), 2.5);
}

TEST(Numeric, StringOfReal) {
    EXPECT_EQ(rt::string(3), "3");
    EXPECT_EQ(rt::string(-0.0), "0");
    EXPECT_EQ(rt::string(0.5), "0.50");
    EXPECT_EQ(rt::string(-2.126), "-2.13");
}

}  // namespace
