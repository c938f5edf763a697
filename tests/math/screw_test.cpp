/*
 * Checks kaz_dualquat_sclerp, which goes from one rigid transform to another by an amount: 0 gives
 * the first, 1 the second, and values outside that range extrapolate. A dualquat is eight reals,
 * the rotation quaternion followed by the part that carries the translation. Known turns and moves
 * are compared directly, and random transforms are checked for staying rigid and for even steps.
 * Since a transform has two signs, results that may come back negated go through SameTransform.
 */
#include <kaz/math/screw.h>

#include <gtest/gtest.h>

#include <kaz/math/dualquat.h>
#include <kaz/math/quat.h>
#include <kaz/runtime/report.h>
#include "tests/math/reals.h"

namespace {

using kaz::RealArray;
using kaz_test::kPi;
using kaz_test::kSqrtHalf;
using kaz_test::negated;
using kaz_test::RealsEq;
using kaz_test::RealsNear;

// Q and -Q are one transform.
::testing::AssertionResult SameTransform(const RealArray& a, const RealArray& b, double tolerance) {
    // The dot product reads the rotation parts alone. For two equal unit transforms it is near 1
    // or -1, so its sign tells reliably whether b must be negated first.
    if (kaz_quat_dot(a, b) < 0) return RealsNear(a, negated(b), tolerance);
    return RealsNear(a, b, tolerance);
}

const RealArray kIdentity{0, 0, 0, 1, 0, 0, 0, 0};
// A quaternion stores half the angle: a turn of pi/2 has sin(pi/4) and cos(pi/4), both kSqrtHalf.
const RealArray kQuarterZ{0, 0, kSqrtHalf, kSqrtHalf, 0, 0, 0, 0};

TEST(Screw, InterpolatesTheRotationEvenly) {
    // Half of the quarter turn is pi/4, stored as the half angle pi/8. At amount 2 the turn is pi,
    // whose half angle pi/2 gives [0, 0, 1, 0].
    EXPECT_TRUE(RealsNear(kaz_dualquat_sclerp(kIdentity, kQuarterZ, 0.5),
                          {0, 0, std::sin(kPi / 8), std::cos(kPi / 8), 0, 0, 0, 0}, 1e-6));
    EXPECT_TRUE(RealsNear(kaz_dualquat_sclerp(kIdentity, kQuarterZ, 2), {0, 0, 1, 0, 0, 0, 0, 0}, 1e-6));
    // Extrapolation backwards, no clamping.
    EXPECT_TRUE(RealsNear(kaz_dualquat_sclerp(kIdentity, kQuarterZ, -1),
                          {0, 0, -kSqrtHalf, kSqrtHalf, 0, 0, 0, 0}, 1e-6));
}

TEST(Screw, EndpointsAreTheInputs) {
    kaz_test::Random random;
    for (int i = 0; i < 200; ++i) {
        const RealArray Q1 = random.rigid(3), Q2 = random.rigid(3);
        // Amount 0 returns Q1 with its own sign, so a plain comparison works. At amount 1 the
        // result may be -Q2, when Q2 lay on the far side of Q1.
        EXPECT_TRUE(RealsNear(kaz_dualquat_sclerp(Q1, Q2, 0), Q1, 1e-15));
        EXPECT_TRUE(SameTransform(kaz_dualquat_sclerp(Q1, Q2, 1), Q2, 1e-4));
    }
}

TEST(Screw, EveryAmountGivesARigidTransformOnTheScrew) {
    kaz_test::Random random;
    for (int i = 0; i < 100; ++i) {
        const RealArray Q1 = random.rigid(3), Q2 = random.rigid(3);
        const double t = random.uniform(-1, 2);
        const RealArray Q = kaz_dualquat_sclerp(Q1, Q2, t);
        // A unit dualquat needs both conditions: a rotation part of length 1, and a zero dot
        // product between the rotation part and the other four entries.
        EXPECT_NEAR(kaz_quat_dot(Q, Q), 1, 1e-5);
        EXPECT_NEAR(Q[0] * Q[4] + Q[1] * Q[5] + Q[2] * Q[6] + Q[3] * Q[7], 0, 1e-4);
        // Going on from the midpoint by the same relative step reaches the end.
        const RealArray half = kaz_dualquat_sclerp(Q1, Q2, 0.5);
        // With half = Q1 * S, multiplying by the conjugate of Q1 leaves the relative step S, and
        // half * S must be Q2. Any sign the conjugate brings in is absorbed by SameTransform.
        const RealArray step = kaz_dualquat_multiply(kaz_dualquat_get_conjugate(Q1), half);
        EXPECT_TRUE(SameTransform(kaz_dualquat_multiply(half, step), Q2, 1e-4));
    }
}

TEST(Screw, TheFarSignOfQ2GivesTheSameResult) {
    const RealArray Q1 = kaz_dualquat_create(0.4, 0, 1, 0, 1, 2, 3);
    const RealArray Q2 = kaz_dualquat_create(1.3, 0.6, 0, 0.8, -2, 0, 1);
    // The rotation parts of Q1 and Q2 have a dot product of about 0.78, so farQ2 has a negative
    // one and must be flipped to take the short way.
    const RealArray farQ2 = negated(Q2);
    const RealArray farCopy = farQ2, Q1Copy = Q1;
    for (double t : {0.0, 0.25, 0.5, 1.0, 3.0}) {
        EXPECT_TRUE(RealsNear(kaz_dualquat_sclerp(Q1, farQ2, t), kaz_dualquat_sclerp(Q1, Q2, t), 1e-15));
    }
    // The flip has to happen on a copy, never in the caller's array.
    EXPECT_EQ(farQ2, farCopy);
    EXPECT_EQ(Q1, Q1Copy);
}

TEST(Screw, APureTranslationMovesEvenly) {
    // Equal rotations leave no relative turn and so no axis to derive. The position must then move
    // in a straight line: at amount 0.5 it is [2, 2, 0], halfway from [1, 0, 0] to [3, 4, 0].
    const RealArray turn = kaz_quat_normalize(kaz_quat_create(0.7, 0, 0, 1));
    const RealArray from = kaz_dualquat_set_translation(turn, 1, 0, 0);
    const RealArray to = kaz_dualquat_set_translation(turn, 3, 4, 0);
    for (double t : {0.0, 0.5, 1.0, 2.0}) {
        const RealArray Q = kaz_dualquat_sclerp(from, to, t);
        EXPECT_TRUE(RealsNear(Q, kaz_dualquat_set_translation(turn, 1 + 2 * t, 4 * t, 0), 1e-12)) << t;
    }
    // The same transform twice stays put at every amount.
    for (double t : {0.0, 0.5, 7.0}) EXPECT_TRUE(RealsEq(kaz_dualquat_sclerp(from, from, t), from));
}

TEST(Screw, ARelativeCosineRoundingAboveOneIsReportedAsAZeroAngle) {
    rt::LogCapture log;
    // Not unit: the relative cosine is 1.5, outside arccos' domain.
    const RealArray big{0, 0, 0.1, 1.5, 0, 0, 0, 0};
    const RealArray Q = kaz_dualquat_sclerp(kIdentity, big, 0.5);
    EXPECT_EQ(log.count(rt::LogKind::error, "Error in function arccos()."), 1);
    // With a zero angle there is no turn, and neither input has a translation, so the result is
    // the first input.
    EXPECT_TRUE(RealsEq(Q, kIdentity));
}

}  // namespace
