/*
 * Checks the dual quaternion functions against results worked by hand and against identities that
 * hold for random rigid transforms. Entries 0-3 are the rotation x, y, z, w, and entries 4-7 are
 * half the product of translation and rotation. The functions check one another: a translation is
 * set and read back, a matrix is made and turned back, and a product is compared with two
 * transforms in a row. RealsEq serves where the arithmetic is exact, RealsNear where sines and
 * roots round, with wider tolerances where the float sine of kaz_dualquat_create enters.
 */
#include <kaz/math/dualquat.h>

#include <gtest/gtest.h>

#include <kaz/math/matrix.h>
#include <kaz/math/quat.h>
#include "tests/math/reals.h"

namespace {

using kaz::RealArray;
using kaz_test::kPi;
using kaz_test::kSqrtHalf;
using kaz_test::negated;
using kaz_test::RealsEq;
using kaz_test::RealsNear;

// Needs at least four entries and returns them as a new array.
RealArray rotation_part(const RealArray& Q) {
    return {Q[0], Q[1], Q[2], Q[3]};
}

TEST(Dualquat, IdentityAndCreate) {
    EXPECT_TRUE(RealsEq(kaz_dualquat_create_identity(), {0, 0, 0, 1, 0, 0, 0, 0}));
    // At angle 0 the sine is 0, so the axis drops out although it is not of unit length. The dual
    // part is half of (2, 4, 6).
    EXPECT_TRUE(RealsEq(kaz_dualquat_create(0, 0.3, -0.4, 5, 2, 4, 6), {0, 0, 0, 1, 1, 2, 3, 0}));
    // sin rounds to float: entries from it are the float sqrt(1/2).
    const double s = static_cast<double>(std::sin(static_cast<float>(kPi / 4)));
    // The cosine stays a double, so the exact comparison below has to pair a float-rounded s with
    // a full-precision c.
    const double c = std::cos(kPi / 4);
    const RealArray quarter = kaz_dualquat_create(kPi / 2, 0, 0, 1, 1, 0, 0);
    // Half of (1, 0, 0) times (0, 0, s, c) is (c/2, -s/2, 0, 0), which gives the dual part.
    EXPECT_TRUE(RealsEq(quarter, {0, 0, s, c, 0.5 * c, 0.5 * -s, 0, 0}));
    EXPECT_TRUE(RealsNear(quarter, {0, 0, kSqrtHalf, kSqrtHalf, kSqrtHalf / 2, -kSqrtHalf / 2, 0, 0}, 1e-7));
    EXPECT_TRUE(RealsNear(kaz_dualquat_get_translation(quarter), {1, 0, 0}, 1e-7));
    // The turn takes (1, 0, 0) to (0, 1, 0), and the translation then adds 1 to x.
    EXPECT_TRUE(RealsNear(kaz_dualquat_transform_vector(quarter, 1, 0, 0), {1, 1, 0}, 1e-7));
    // cos(pi/2) is flushed to an exact 0.
    EXPECT_TRUE(RealsEq(kaz_dualquat_create(kPi, 0, 0, 1, 0, 0, 0), {0, 0, 1, 0, 0, 0, 0, 0}));
}

TEST(Dualquat, CreateMatchesSetTranslationAndKeepsTheTranslation) {
    kaz_test::Random random;
    for (int i = 0; i < 100; ++i) {
        const RealArray a = random.axis(), t = random.vector();
        // Angles from -7 to 7 pass a full turn, about 6.28, in both directions, so scalars of both
        // signs occur.
        const RealArray Q = kaz_dualquat_create(random.uniform(-7, 7), a[0], a[1], a[2], t[0], t[1], t[2]);
        // The float sine leaves the rotation slightly off unit length, hence the wide tolerance.
        EXPECT_TRUE(RealsNear(kaz_dualquat_get_translation(Q), t, 1e-5));
        // Setting the translation that Q already has must rebuild its dual part. Both start from
        // the same rotation entries, so the float error cancels and 1e-15 holds.
        EXPECT_TRUE(RealsNear(kaz_dualquat_set_translation(Q, t[0], t[1], t[2]), Q, 1e-15));
    }
    // A rotation of four entries is enough, since the old dual part is replaced and not read.
    EXPECT_TRUE(
        RealsEq(kaz_dualquat_set_translation(RealArray{0, 0, 0, 1}, 1, 2, 3), {0, 0, 0, 1, 0.5, 1, 1.5, 0}));
}

TEST(Dualquat, FromMatrixCases) {
    const RealArray identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    EXPECT_TRUE(RealsEq(kaz_dualquat_create_from_matrix(identity), {0, 0, 0, 1, 0, 0, 0, 0}));
    // The half turn about x at (1, 2, 3): T = 0 takes the x branch.
    const RealArray halfX{1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0, 1, 2, 3, 1};
    const RealArray fromHalfX = kaz_dualquat_create_from_matrix(halfX);
    // The rotation is (1, 0, 0, 0), and half of (1, 2, 3) times it is (0, 3, -2, -1) / 2.
    // Translation sits in entries 12-14 of the matrix.
    EXPECT_TRUE(RealsEq(fromHalfX, {1, 0, 0, 0, 0, 1.5, -1, -0.5}));
    EXPECT_TRUE(RealsEq(kaz_dualquat_get_translation(fromHalfX), {1, 2, 3}));
    // 270 degrees about z: the scalar is made not negative.
    const RealArray q270{0, 0, kSqrtHalf, -kSqrtHalf, 0, 0, 0, 0};
    // q and -q are the same rotation, so the matrix cannot keep the sign, and the result comes
    // back as the negated input.
    EXPECT_TRUE(RealsNear(kaz_dualquat_create_from_matrix(kaz_matrix_create_from_dualquat(q270)),
                          {0, 0, -kSqrtHalf, kSqrtHalf, 0, 0, 0, 0}, 1e-15));
}

TEST(Dualquat, MatrixRoundTripGivesTheDualquatBack) {
    kaz_test::Random random;
    const auto check = [](const RealArray& Q) {
        const RealArray back = kaz_dualquat_create_from_matrix(kaz_matrix_create_from_dualquat(Q));
        // A matrix loses the sign of Q, and the way back picks the scalar that is not negative. A
        // Q with a negative scalar is therefore compared with all eight entries negated.
        EXPECT_TRUE(RealsNear(back, Q[3] >= 0 ? Q : negated(Q), 1e-6)) << kaz_test::describe(Q);
    };
    for (int i = 0; i < 200; ++i) check(random.rigid(7));
    // Near half turns (T about 0.000009) take the branch of the axis' largest component.
    const double angle = kPi - 0.003;
    // The squares 1 + 4 + 9 make 14, so each axis has unit length. Moving the 3 around makes each
    // of the three branches run once.
    const RealArray nearHalfTurnAxes[] = {
        {1 / std::sqrt(14), 2 / std::sqrt(14), 3 / std::sqrt(14)},  // z largest
        {3 / std::sqrt(14), 2 / std::sqrt(14), 1 / std::sqrt(14)},  // x largest
        {1 / std::sqrt(14), 3 / std::sqrt(14), 2 / std::sqrt(14)},  // y largest
    };
    for (const auto& a : nearHalfTurnAxes) {
        // Normalising removes the error of the float sine, which would otherwise go into the
        // matrix.
        const RealArray Q = kaz_dualquat_normalize(kaz_dualquat_create(angle, a[0], a[1], a[2], 4, -5, 6));
        const RealArray M = kaz_matrix_create_from_dualquat(Q);
        // Confirms the premise: T is four times the scalar squared, 4 * 0.0015 * 0.0015 =
        // 0.000009. Another angle could quietly test the ordinary branch instead.
        EXPECT_LT(1 + M[0] + M[5] + M[10], 0.00001);
        check(Q);
    }
}

TEST(Dualquat, Normalize) {
    const RealArray scaled{0, 0, 0, 2, 2, 0, 0, 1};
    // The rotation has length 2, so it becomes (0, 0, 0, 1). The dual part's share along it, 1, is
    // removed from the last entry, and the rest is halved: 2 becomes 1.
    EXPECT_TRUE(RealsEq(kaz_dualquat_normalize(scaled), {0, 0, 0, 1, 1, 0, 0, 0}));
    EXPECT_TRUE(RealsEq(scaled, {0, 0, 0, 2, 2, 0, 0, 1}));
    // No rotation: the half turn about x, and the dual part loses its x.
    EXPECT_TRUE(RealsEq(kaz_dualquat_normalize(RealArray{0, 0, 0, 0, 1, 2, 3, 4}), {1, 0, 0, 0, 0, 2, 3, 4}));
}

TEST(Dualquat, NormalizeGivesUnitDualquatsOfTheSameTransform) {
    kaz_test::Random random;
    for (int i = 0; i < 100; ++i) {
        RealArray Q(8);
        for (double& e : Q) e = random.uniform(-3, 3);
        const RealArray N = kaz_dualquat_normalize(Q);
        // kaz_quat_dot reads the first four entries, so this is the squared length of the
        // rotation. The next check is the other unit condition, that rotation and dual part are
        // perpendicular.
        EXPECT_NEAR(kaz_quat_dot(N, N), 1, 1e-14);
        EXPECT_NEAR(N[0] * N[4] + N[1] * N[5] + N[2] * N[6] + N[3] * N[7], 0, 1e-13);
        // Normalising a unit dualquat changes nothing.
        EXPECT_TRUE(RealsNear(kaz_dualquat_normalize(N), N, 1e-14));
    }
}

TEST(Dualquat, ConjugateIsTheInverse) {
    // Both vector parts change sign and both scalars stay.
    EXPECT_TRUE(RealsEq(kaz_dualquat_get_conjugate(RealArray{1, 2, 3, 4, 5, 6, 7, 8}),
                        {-1, -2, -3, 4, -5, -6, -7, 8}));
    kaz_test::Random random;
    const RealArray identity = kaz_dualquat_create_identity();
    for (int i = 0; i < 100; ++i) {
        const RealArray Q = random.rigid(7);
        EXPECT_TRUE(RealsNear(kaz_dualquat_multiply(Q, kaz_dualquat_get_conjugate(Q)), identity, 1e-14));
        // Multiplying by the identity uses only factors 0 and 1, which do not round, so equality
        // is exact; the product with the conjugate needs a tolerance.
        EXPECT_TRUE(RealsEq(kaz_dualquat_multiply(Q, identity), Q));
        EXPECT_TRUE(RealsEq(kaz_dualquat_multiply(identity, Q), Q));
    }
}

TEST(Dualquat, MultiplyAppliesTheRightOperandFirst) {
    const RealArray move = kaz_dualquat_create(0, 1, 0, 0, 1, 0, 0);
    const RealArray turn = kaz_dualquat_create(kPi / 2, 0, 0, 1, 0, 0, 0);
    // Turned first, (1, 0, 0) becomes (0, 1, 0) and then moves to (1, 1, 0). In the other order it
    // moves to (2, 0, 0) and turns to (0, 2, 0).
    EXPECT_TRUE(RealsNear(kaz_dualquat_transform_vector(kaz_dualquat_multiply(move, turn), 1, 0, 0),
                          {1, 1, 0}, 1e-7));
    EXPECT_TRUE(RealsNear(kaz_dualquat_transform_vector(kaz_dualquat_multiply(turn, move), 1, 0, 0),
                          {0, 2, 0}, 1e-7));

    kaz_test::Random random;
    for (int i = 0; i < 100; ++i) {
        const RealArray A = random.rigid(7);
        const RealArray B = random.rigid(7);
        const RealArray p = random.vector();
        const RealArray viaB = kaz_dualquat_transform_vector(B, p[0], p[1], p[2]);
        // The product must act as B followed by A. The vector is arbitrary, so swapped operands
        // would show.
        EXPECT_TRUE(RealsNear(kaz_dualquat_transform_vector(kaz_dualquat_multiply(A, B), p[0], p[1], p[2]),
                              kaz_dualquat_transform_vector(A, viaB[0], viaB[1], viaB[2]), 1e-12));
    }
}

TEST(Dualquat, LerpBlendsEntryByEntry) {
    const RealArray A{1, 2, 3, 4, 5, 6, 7, 8}, B{-8, 7, -6, 5, -4, 3, -2, 1};
    EXPECT_TRUE(RealsEq(kaz_dualquat_lerp(A, B, 0), A));
    EXPECT_TRUE(RealsEq(kaz_dualquat_lerp(A, B, 1), B));
    // The blend neither flips the sign of B nor normalises: halfway between A and -A is all zeros,
    // though both are the same transform.
    EXPECT_TRUE(RealsEq(kaz_dualquat_lerp(A, negated(A), 0.5), {0, 0, 0, 0, 0, 0, 0, 0}));
    // t is not clamped, so t = 2 from 0 towards 1 gives 2.
    EXPECT_TRUE(RealsEq(kaz_dualquat_lerp(RealArray(8), RealArray{1, 1, 1, 1, 1, 1, 1, 1}, 2),
                        {2, 2, 2, 2, 2, 2, 2, 2}));
}

TEST(Dualquat, TransformVector) {
    EXPECT_TRUE(
        RealsEq(kaz_dualquat_transform_vector(kaz_dualquat_create(0, 1, 0, 0, 1, 2, 3), 4, 5, 6), {5, 7, 9}));
    // Eight zeros are no rigid transform, yet the vector must come through unchanged rather than
    // collapse to 0.
    EXPECT_TRUE(RealsEq(kaz_dualquat_transform_vector(RealArray(8), 4, 5, 6), {4, 5, 6}));
    EXPECT_TRUE(RealsEq(kaz_dualquat_get_translation(RealArray(8)), {0, 0, 0}));
}

TEST(Dualquat, ArgumentsStayUnchanged) {
    const RealArray A{0.1, 0.2, 0.3, 0.9, 1, 2, 3, 4}, B{0.5, -0.5, 0.5, 0.5, 4, 3, 2, 1};
    // The copies are taken before the calls, and the results of the first calls are dropped
    // because only the arguments matter.
    const RealArray ACopy = A, BCopy = B;
    kaz_dualquat_normalize(A);
    kaz_dualquat_multiply(A, B);
    kaz_dualquat_set_translation(A, 1, 2, 3);
    kaz_dualquat_get_conjugate(B);
    kaz_dualquat_lerp(A, B, 0.3);
    EXPECT_EQ(A, ACopy);
    EXPECT_EQ(B, BCopy);
    // A is not of unit length (its squares add up to 0.95), and setting a translation must keep
    // its rotation as it is, not normalise it.
    EXPECT_TRUE(RealsEq(rotation_part(kaz_dualquat_set_translation(A, 1, 2, 3)), {0.1, 0.2, 0.3, 0.9}));
}

}  // namespace
