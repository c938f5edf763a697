/*
 * Checks the vector functions, including the ray through a point of a camera's view. Normalising
 * functions return four reals, the unit direction followed by the length, and that length is
 * rounded to float, so expected values repeat the rounding wherever exact equality is asked for.
 * Random vectors test what a rotation must preserve, and the last test captures the log to check
 * how short input is handled.
 */
#include <kaz/math/vector.h>

#include <gtest/gtest.h>

#include <kaz/runtime/report.h>
#include "tests/math/reals.h"

namespace {

using kaz::RealArray;
using kaz_test::kPi;
using kaz_test::RealsEq;
using kaz_test::RealsNear;

// Kept in double, unlike the float length that kaz_vector_normalize returns.
double length(const RealArray& v) {
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

TEST(Vector, CreateStoresTheValues) {
    EXPECT_TRUE(RealsEq(kaz_vector_create(1, 2, 3), {1, 2, 3}));
}

struct NormalizeCase {
    // The expected array has four entries, the direction and then the length. Where the input
    // counts as zero, that is [1, 0, 0] with length 0.
    RealArray in, expected;
};

TEST(Vector, NormalizeDividesBySinglePrecisionLength) {
    const double s = 1.4142135381698608;  // sqrt(2) rounded to float
    const NormalizeCase cases[] = {
        {{3, 4, 0}, {0.6, 0.8, 0, 5}}, {{1, 1, 0}, {1 / s, 1 / s, 0, s}}, {{0, 0, 0}, {1, 0, 0, 0}},
        {{1e-11, 0, 0}, {1, 0, 0, 0}}, {{2, 0, 0, 7}, {1, 0, 0, 2}},  // a fourth entry is ignored
        {{0, 0, -3}, {0, 0, -1, 3}},
    };
    for (const auto& c : cases) EXPECT_TRUE(RealsEq(kaz_vector_normalize(c.in), c.expected));
    // In full double precision this would be 0.70710678118...; the literal differs from the eighth
    // decimal on and so pins the division by the float length.
    EXPECT_EQ(kaz_vector_normalize(RealArray{1, 1, 0})[0], 0.7071067932881648);
}

TEST(Vector, CrossDotAndOrthogonalize) {
    EXPECT_TRUE(RealsEq(kaz_vector_cross_product(RealArray{1, 0, 0}, RealArray{0, 1, 0}), {0, 0, 1}));
    EXPECT_TRUE(RealsEq(kaz_vector_cross_product(RealArray{0, 1, 0}, RealArray{1, 0, 0}), {0, 0, -1}));
    // The result is b - (a · b) * a. For the unit a, z becomes 3 - 3 * 1 = 0; for [0, 0, 2] below,
    // the dot product is 6 and z becomes 3 - 6 * 2 = -9.
    EXPECT_TRUE(RealsEq(kaz_vector_orthogonalize(RealArray{0, 0, 1}, RealArray{1, 2, 3}), {1, 2, 0}));
    // Not a projection for a non-unit a.
    EXPECT_TRUE(RealsEq(kaz_vector_orthogonalize(RealArray{0, 0, 2}, RealArray{1, 2, 3}), {1, 2, -9}));
    EXPECT_EQ(kaz_vector_dot_product(RealArray{1, 2, 3}, RealArray{4, 5, 6}), 32);
    EXPECT_EQ(kaz_vector_dot_product(RealArray{1, 2, 3, 100}, RealArray{4, 5, 6, 100}), 32);
}

TEST(Vector, RotateQuarterTurnIsExactThanksToTheFlush) {
    EXPECT_TRUE(RealsEq(kaz_vector_rotate(RealArray{1, 0, 0}, RealArray{0, 0, 1}, kPi / 2), {0, 1, 0}));
    // The axis is not normalised.
    EXPECT_TRUE(RealsEq(kaz_vector_rotate(RealArray{1, 0, 0}, RealArray{0, 0, 2}, kPi / 2), {0, 2, 0}));
}

TEST(Vector, RotateByZeroKeepsAndRotationKeepsLength) {
    kaz_test::Random random;
    for (int i = 0; i < 200; ++i) {
        const RealArray v = random.vector();
        const RealArray k = random.axis();
        // At angle 0 the sine and 1 - cosine are both 0, so the axis drops out and even one of
        // arbitrary length changes nothing.
        EXPECT_TRUE(RealsEq(kaz_vector_rotate(v, random.vector(), 0), {v[0], v[1], v[2]}));
        const double theta = random.uniform(-7, 7);
        const RealArray turned = kaz_vector_rotate(v, k, theta);
        // The allowance grows with the vector, whose entries go up to 10. The part along the axis
        // is held to a tighter bound because the sine term is perpendicular to the axis and its
        // rounding does not reach it.
        EXPECT_NEAR(length(turned), length(v), 1e-5 * length(v));
        // The part along the axis does not change.
        EXPECT_NEAR(kaz_vector_dot_product(turned, k), kaz_vector_dot_product(v, k), 1e-9 * length(v));
    }
}

TEST(Vector, ViewRayThroughTheView) {
    // The camera looks along x with si along y and up along z; the position 9, 9, 9 must not
    // affect the direction.
    const RealArray M{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 9, 9, 9, 1};
    const double r = 1.7320507764816284;  // sqrt(3) rounded to float
    struct Case {
        double x, y;
        RealArray expected;
    } const cases[] = {
        {0.5, 0.5, {1, 0, 0, 1}},
        {0, 0, {1 / r, -1 / r, 1 / r, r}},
        {1, 1, {1 / r, 1 / r, -1 / r, r}},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(RealsNear(kaz_2d_to_3d_vector(M, 90, 1, c.x, c.y), c.expected, 1e-7))
            << c.x << "," << c.y;
    }
    EXPECT_EQ(kaz_2d_to_3d_vector(M, 90, 1, 0, 0)[3], r);
}

TEST(Vector, ViewRayOfAZeroCameraFallsBack) {
    const RealArray zero(16);
    // With all axes zero, each view position gives a zero direction, which ends in the normalising
    // fallback instead of a division by zero.
    for (double p : {0.0, 0.3, 0.5, 1.0})
        EXPECT_TRUE(RealsEq(kaz_2d_to_3d_vector(zero, 60, 1.5, p, p), {1, 0, 0, 0}));
}

TEST(Vector, ArgumentsStayUnchanged) {
    const RealArray v{3, 4, 0};
    const RealArray M{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    const RealArray vCopy = v, MCopy = M;
    kaz_vector_normalize(v);
    kaz_2d_to_3d_vector(M, 90, 1, 0.2, 0.7);
    EXPECT_EQ(v, vCopy);
    EXPECT_EQ(M, MCopy);
}

TEST(Vector, ShortArgumentsReadAsZeroAndAreReported) {
    rt::LogCapture log;
    // The missing third entry is read as 0, so the vector is [3, 4, 0] with length 5.
    const double two[2] = {3, 4};
    EXPECT_TRUE(RealsEq(kaz_vector_normalize(two), {0.6, 0.8, 0, 5}));
    EXPECT_TRUE(RealsEq(kaz_vector_normalize(kaz::Reals{}), {1, 0, 0, 0}));
    // At the centre the direction is the `to` row, here [3, 4, 0].
    EXPECT_TRUE(RealsEq(kaz_2d_to_3d_vector(two, 90, 1, 0.5, 0.5), {0.6, 0.8, 0, 5}));
    // One report for each call, however many entries are missing: the empty array lacks three and
    // the matrix fourteen, yet the total is 3.
    EXPECT_EQ(log.entries().size(), 3u);
    EXPECT_TRUE(
        log.contains(rt::LogKind::error, "kaz_vector_normalize: an array of 2 entries where 3 are read"));
    EXPECT_TRUE(log.contains(rt::LogKind::error, "kaz_2d_to_3d_vector"));
}

}  // namespace
