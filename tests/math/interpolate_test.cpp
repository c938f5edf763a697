/*
 * Checks the array blend and the quadratic curve with exact tables, then the curve with random
 * values. The blend works entry by entry over the shared length and copies the rest of the longer
 * array. The curve runs from the middle of a and b to the middle of b and c, so neighbouring
 * segments join smoothly.
 */
#include <kaz/math/interpolate.h>

#include <gtest/gtest.h>

#include <vector>

#include "tests/math/reals.h"

namespace {

using kaz_test::RealsEq;

// With {0, 0, 0, 7}, {10, 20} and t = 0.5 the shared entries give 5 and 10, and the tail 0, 7 is
// copied unscaled. t is not clamped: at -1, 3 towards 7 gives -1.
TEST(ArrayLerp, TheLongerArrayGivesTheTail) {
    struct Case {
        std::vector<double> A, B;
        double t;
        std::vector<double> expected;
    } const cases[] = {
        {{0, 0}, {10, 20}, 0.5, {5, 10}},
        {{0, 0, 0, 7}, {10, 20}, 0.5, {5, 10, 0, 7}},
        {{0, 0}, {10, 20, 30, 40}, 0.5, {5, 10, 30, 40}},
        {{}, {1, 2}, 0.5, {1, 2}},
        {{1, 2}, {}, 0.5, {1, 2}},
        {{}, {}, 0.5, {}},
        {{0}, {1}, 2, {2}},
        {{3, 4}, {7, 9}, 0, {3, 4}},
        {{3, 4}, {7, 9}, -1, {-1, -1}},
    };
    for (const auto& c : cases) {
        // The call gets copies, so the originals can show afterwards that neither argument
        // changed.
        const std::vector<double> A = c.A, B = c.B;
        const std::vector<double> result = kaz_array_lerp(A, B, c.t);
        EXPECT_EQ(result, c.expected)
            << kaz_test::describe(c.A) << " " << kaz_test::describe(c.B) << " " << c.t;
        EXPECT_EQ(A, c.A);
        EXPECT_EQ(B, c.B);
    }
}

TEST(ArrayLerp, LongArraysAreWhole) {
    std::vector<double> A(40, 0.0), B(40, 8.0);
    EXPECT_EQ(kaz_array_lerp(A, B, 0.25), std::vector<double>(40, 2.0));
}

// With (2, 4, 10) the curve starts at (2 + 4) / 2 = 3 and ends at (4 + 10) / 2 = 7. These inputs
// do not round, so equality is exact.
TEST(QuadraticBezier, PassesThroughTheMidpoints) {
    struct Case {
        double a, b, c, t, expected;
    } const cases[] = {
        {0, 1, 0, 0, 0.5}, {0, 1, 0, 1, 0.5}, {0, 1, 0, 0.5, 0.75}, {0, 0, 1, 2, 2},
        {2, 4, 10, 0, 3},  {2, 4, 10, 1, 7},  {1, 2, 3, 0.5, 2},    {8, 0, 0, 0.5, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(kaz_quadratic_bezier(c.a, c.b, c.c, c.t), c.expected);
}

TEST(QuadraticBezier, ConstantControlsAndJoins) {
    kaz_test::Random random;
    for (int i = 0; i < 100; ++i) {
        const double v = random.uniform(-100, 100), t = random.uniform(-1, 2);
        EXPECT_NEAR(kaz_quadratic_bezier(v, v, v, t), v, 1e-12);
        // Consecutive segments over p0 p1 p2 p3 meet with equal value and slope.
        const double p0 = random.uniform(-5, 5), p1 = random.uniform(-5, 5), p2 = random.uniform(-5, 5),
                     p3 = random.uniform(-5, 5);
        EXPECT_NEAR(kaz_quadratic_bezier(p0, p1, p2, 1), kaz_quadratic_bezier(p1, p2, p3, 0), 1e-12);
        // Both slopes should be p2 - p1. A one-sided difference over h is off by at most about 10
        // * h here, well within 1e-4.
        const double h = 1e-6;
        const double slopeEnd =
            (kaz_quadratic_bezier(p0, p1, p2, 1) - kaz_quadratic_bezier(p0, p1, p2, 1 - h)) / h;
        const double slopeStart =
            (kaz_quadratic_bezier(p1, p2, p3, h) - kaz_quadratic_bezier(p1, p2, p3, 0)) / h;
        EXPECT_NEAR(slopeEnd, slopeStart, 1e-4);
    }
}

}  // namespace
