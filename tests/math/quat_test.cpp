/*
 * Checks the quaternion functions on arrays that hold x, y, z in entries 0 to 2 and the scalar w
 * in entry 3. Exact cases pin argument order, rounding and fallbacks, and a seeded random loop
 * compares the three axes read from a quaternion with kaz_vector_rotate. Creation does not
 * normalise, so quaternions are normalised before they are used as rotations.
 */
#include <kaz/math/quat.h>

#include <gtest/gtest.h>

#include <kaz/math/vector.h>
#include "tests/math/reals.h"

namespace {

using kaz::RealArray;
using kaz_test::kPi;
using kaz_test::kSqrtHalf;
using kaz_test::RealsEq;
using kaz_test::RealsNear;

TEST(Quat, Create) {
    // At angle 0 the sine is 0 and wipes out the axis, so unit and non-unit axes alike give the
    // identity.
    for (const RealArray& axis : {RealArray{1, 0, 0}, RealArray{0.6, 0.8, 0}, RealArray{-3, 2, 1}}) {
        EXPECT_TRUE(RealsEq(kaz_quat_create(0, axis[0], axis[1], axis[2]), {0, 0, 0, 1}));
    }
    // cos(pi/2) is flushed: an exact 0 scalar.
    EXPECT_TRUE(RealsEq(kaz_quat_create(kPi, 0, 0, 1), {0, 0, 1, 0}));
    // The axis is not normalised.
    const double theta = 1.2;
    // The sine is rounded to float before the axis scales it, while the cosine stays double. The
    // expected value repeats that rounding because RealsEq allows no difference.
    EXPECT_TRUE(RealsEq(
        kaz_quat_create(theta, 0, 0, 2),
        {0, 0, 2 * static_cast<double>(std::sin(static_cast<float>(theta / 2))), std::cos(theta / 2)}));
}

TEST(Quat, Normalize) {
    // The fallback for a length of zero is [1, 0, 0, 0], a half turn about x, and not the identity
    // [0, 0, 0, 1]. A length of 1e-11 already counts as zero.
    EXPECT_TRUE(RealsEq(kaz_quat_normalize(RealArray{0, 0, 0, 0}), {1, 0, 0, 0}));
    EXPECT_TRUE(RealsEq(kaz_quat_normalize(RealArray{0, 0, 0, 1e-11}), {1, 0, 0, 0}));
    EXPECT_TRUE(RealsNear(kaz_quat_normalize(RealArray{0, 3, 0, 4}), {0, 0.6, 0, 0.8}, 1e-15));
    // Multiplied by the reciprocal, not divided: 3 * 0.2 is one ulp above 0.6.
    EXPECT_EQ(kaz_quat_normalize(RealArray{0, 3, 0, 4})[1], 3 * (1.0 / 5));
    // A dualquat serves: only its rotation part is read and returned.
    EXPECT_EQ(kaz_quat_normalize(RealArray{0, 0, 0, 2, 5, 5, 5, 5}).size(), 4u);
}

TEST(Quat, MultiplyIsTheHamiltonProductInArgumentOrder) {
    // With x and y as the units i and j, i * j = k and j * i = -k, so swapped operands show up as
    // a flipped sign.
    EXPECT_TRUE(RealsEq(kaz_quat_multiply(RealArray{1, 0, 0, 0}, RealArray{0, 1, 0, 0}), {0, 0, 1, 0}));
    EXPECT_TRUE(RealsEq(kaz_quat_multiply(RealArray{0, 1, 0, 0}, RealArray{1, 0, 0, 0}), {0, 0, -1, 0}));
    const RealArray q{0.1, -0.2, 0.3, 0.9}, identity{0, 0, 0, 1};
    EXPECT_TRUE(RealsEq(kaz_quat_multiply(q, identity), {0.1, -0.2, 0.3, 0.9}));
    EXPECT_TRUE(RealsEq(kaz_quat_multiply(identity, q), {0.1, -0.2, 0.3, 0.9}));
}

TEST(Quat, Axes) {
    const RealArray identity{0, 0, 0, 1}, quarterZ{0, 0, kSqrtHalf, kSqrtHalf};
    EXPECT_TRUE(RealsEq(kaz_quat_get_to(identity), {1, 0, 0}));
    EXPECT_TRUE(RealsEq(kaz_quat_get_si(identity), {0, 1, 0}));
    EXPECT_TRUE(RealsEq(kaz_quat_get_up(identity), {0, 0, 1}));
    // A quarter turn about z takes x to y and y to -x. The tolerance is needed because the square
    // of kSqrtHalf is not exactly 0.5.
    EXPECT_TRUE(RealsNear(kaz_quat_get_to(quarterZ), {0, 1, 0}, 1e-15));
    EXPECT_TRUE(RealsNear(kaz_quat_get_si(quarterZ), {-1, 0, 0}, 1e-15));
    EXPECT_TRUE(RealsNear(kaz_quat_get_up(quarterZ), {0, 0, 1}, 1e-15));
    // No normalising here: the axis is built from squares, so w = 2 stretches it to 2 * 2 = 4.
    EXPECT_TRUE(RealsEq(kaz_quat_get_to(RealArray{0, 0, 0, 2}), {4, 0, 0}));
}

TEST(Quat, AxesAreTheRotatedCoordinateAxes) {
    kaz_test::Random random;
    for (int i = 0; i < 100; ++i) {
        const RealArray axis = random.axis();
        const double angle = random.uniform(-7, 7);
        // The float sine leaves a created quaternion slightly off unit length, which would scale
        // the axes read below.
        const RealArray q = kaz_quat_normalize(kaz_quat_create(angle, axis[0], axis[1], axis[2]));
        EXPECT_TRUE(RealsNear(kaz_quat_get_to(q), kaz_vector_rotate(RealArray{1, 0, 0}, axis, angle), 1e-6));
        EXPECT_TRUE(RealsNear(kaz_quat_get_si(q), kaz_vector_rotate(RealArray{0, 1, 0}, axis, angle), 1e-6));
        EXPECT_TRUE(RealsNear(kaz_quat_get_up(q), kaz_vector_rotate(RealArray{0, 0, 1}, axis, angle), 1e-6));
        // The negated conjugate undoes the rotation with the opposite sign.
        EXPECT_TRUE(RealsNear(kaz_quat_multiply(q, kaz_quat_get_conjugate(q)), {0, 0, 0, -1}, 1e-15));
    }
}

TEST(Quat, DotReadsFourEntries) {
    const RealArray A{1, 2, 3, 4, 100, 100, 100, 100}, B{5, 6, 7, 8, -1, -1, -1, -1};
    // 5 + 12 + 21 + 32 = 70. The further entries would add -400, so this shows that two dualquats
    // can be passed to compare just their rotation parts.
    EXPECT_EQ(kaz_quat_dot(A, B), 70);
}

TEST(Quat, ConjugateNegatesWOfACopy) {
    const RealArray q{1, 2, 3, 4};
    // Flipping w gives the negative of the usual conjugate [-1, -2, -3, 4]. Both stand for the
    // same inverse rotation, but products built with it carry the opposite sign.
    EXPECT_TRUE(RealsEq(kaz_quat_get_conjugate(q), {1, 2, 3, -4}));
    EXPECT_TRUE(RealsEq(q, {1, 2, 3, 4}));
    // Further entries pass through.
    EXPECT_TRUE(RealsEq(kaz_quat_get_conjugate(RealArray{1, 2, 3, 4, 5, 6}), {1, 2, 3, -4, 5, 6}));
}

}  // namespace
