/*
 * Checks the 4x4 matrix functions on flat arrays of 16 reals: rows 0 to 2 hold the axes to, si and
 * up, and entries 12 to 14 a position. Tables of chosen inputs pin exact results through RealsEq,
 * while loops over seeded random input check properties through RealsNear. Results are also
 * compared with kaz_vector_rotate and kaz_dualquat_transform_vector, which ties the three
 * representations to one row-vector convention. The creating functions return new arrays, the
 * orthogonalizing ones write into their argument, and the reset works on the world matrix held by
 * the runtime.
 */
#include <kaz/math/matrix.h>

#include <gtest/gtest.h>

#include <vector>

#include <kaz/math/dualquat.h>
#include <kaz/math/vector.h>
#include <kaz/runtime/matrices.h>
#include <kaz/runtime/report.h>
#include "tests/math/reals.h"

namespace {

using kaz::RealArray;
using kaz::Reals;
using kaz_test::kPi;
using kaz_test::kSqrtHalf;
using kaz_test::RealsEq;
using kaz_test::RealsNear;

const RealArray kIdentity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Row r starts at entry 4 * r, so row 2 is entries 8, 9 and 10. The fourth entry of the row is
// dropped, which lets the result go straight into the vector functions.
RealArray row(const RealArray& M, int r) {
    return {M[4 * r], M[4 * r + 1], M[4 * r + 2]};
}

// Unit, mutually orthogonal axes with si = up × to, and the fixed entries 3, 7, 11, 15. Lengths are
// single precision, so "unit" and "orthogonal" hold to about float accuracy.
void expect_orthonormal_frame(const RealArray& M) {
    const double tolerance = 1e-5;
    const RealArray to = row(M, 0), si = row(M, 1), up = row(M, 2);
    for (const auto& axis : {to, si, up}) EXPECT_NEAR(kaz_vector_dot_product(axis, axis), 1, tolerance);
    EXPECT_NEAR(kaz_vector_dot_product(to, si), 0, tolerance);
    EXPECT_NEAR(kaz_vector_dot_product(to, up), 0, tolerance);
    EXPECT_NEAR(kaz_vector_dot_product(si, up), 0, tolerance);
    // The dot products above would also accept a mirrored frame. The cross product fixes the
    // handedness: for the identity, [0, 0, 1] × [1, 0, 0] = [0, 1, 0].
    EXPECT_TRUE(RealsNear(kaz_vector_cross_product(up, to), si, tolerance));
    EXPECT_TRUE(RealsEq(RealArray{M[3], M[7], M[11], M[15]}, {0, 0, 0, 1}));
}

// The row-vector transform of a direction.
RealArray transform_direction(const RealArray& M, const RealArray& p) {
    RealArray out(3);
    // The components of p weigh rows 0, 1 and 2, so [1, 0, 0] comes out as the to row. The
    // position in entries 12 to 14 is left out; a caller that moves points has to add it.
    for (int j = 0; j < 3; ++j) out[j] = p[0] * M[j] + p[1] * M[4 + j] + p[2] * M[8 + j];
    return out;
}

// In the second case up = [1, 0, 3] loses its part along to, leaving [0, 0, 3], which normalises
// to [0, 0, 1]. In the third, up is parallel to to, so nothing is left and up takes the fallback
// [1, 0, 0]; si is then [1, 0, 0] × [0, 0, 1] = [0, -1, 0].
TEST(Matrix, CreateKeepsTheDirectionOfTo) {
    struct Case {
        double x, y, z;
        RealArray to, up, expected;
    } const cases[] = {
        {0, 0, 0, {1, 0, 0}, {0, 0, 1}, kIdentity},
        // The part of up along to is removed before normalising.
        {5, 6, 7, {2, 0, 0}, {1, 0, 3}, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1}},
        {0, 0, 0, {0, 0, 1}, {0, 0, 1}, {0, 0, 1, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1}},
        // All-zero directions: every axis falls back to [1, 0, 0].
        {1, 2, 3, {0, 0, 0}, {0, 0, 0}, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 2, 3, 1}},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(RealsEq(kaz_matrix_create(c.x, c.y, c.z, c.to, c.up), c.expected))
            << kaz_test::describe(c.to);
    }
}

// The same two directions, 45 degrees apart, give different frames. Keeping to turns up into [0,
// 0, 2] - [1, 0, 1] = [-1, 0, 1] before normalising; keeping up strips the z part of to and leaves
// the identity.
TEST(Matrix, CreateAndCreateUpKeepDifferentAxes) {
    const RealArray to{1, 0, 1}, up{0, 0, 2};
    const RealArray keepTo = kaz_matrix_create(0, 0, 0, to, up);
    EXPECT_TRUE(RealsNear(
        keepTo, {kSqrtHalf, 0, kSqrtHalf, 0, 0, 1, 0, 0, -kSqrtHalf, 0, kSqrtHalf, 0, 0, 0, 0, 1}, 1e-7));
    EXPECT_TRUE(RealsNear(kaz_matrix_create_up(0, 0, 0, to, up), kIdentity, 1e-7));
}

TEST(Matrix, FramesOfRandomDirectionsAreOrthonormalAndKeepTheirAxis) {
    kaz_test::Random random;
    for (int i = 0; i < 100; ++i) {
        const RealArray to = random.vector(), up = random.vector();
        const RealArray M = kaz_matrix_create(1, 2, 3, to, up);
        expect_orthonormal_frame(M);
        // The dot product of a unit axis with the input reaches the input's full length only when
        // both point the same way, so this shows that to was scaled but not turned.
        EXPECT_NEAR(kaz_vector_dot_product(row(M, 0), to), std::sqrt(kaz_vector_dot_product(to, to)), 1e-5);
        const RealArray U = kaz_matrix_create_up(1, 2, 3, to, up);
        expect_orthonormal_frame(U);
        EXPECT_NEAR(kaz_vector_dot_product(row(U, 2), up), std::sqrt(kaz_vector_dot_product(up, up)), 1e-5);
    }
}

TEST(Matrix, OrthogonalizeWritesIntoTheCallersArray) {
    // The si row of sevens must be discarded and rebuilt as up × to, and the nines in entries 3,
    // 7, 11 and 15 must become 0, 0, 0, 1. The position 4, 5, 6 has to survive.
    std::vector<double> M{2, 0, 0, 9, 7, 7, 7, 9, 0, 0, 2, 9, 4, 5, 6, 9};
    const std::span<double> result = kaz_matrix_orthogonalize(M);
    // The returned span must view the caller's storage, not a copy.
    EXPECT_EQ(result.data(), M.data());
    EXPECT_EQ(result.size(), M.size());
    EXPECT_TRUE(RealsEq(M, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 4, 5, 6, 1}));
}

TEST(Matrix, OrthogonalizeKeepsToAndOrthogonalizeUpKeepsUp) {
    const RealArray start{1, 0, 1, 0, 5, 5, 5, 0, 0, 0, 2, 0, 1, 2, 3, 1};
    // Each call overwrites its argument, so both variants need their own copy of start.
    RealArray keepUp = start;
    kaz_matrix_orthogonalize_up(keepUp);
    EXPECT_TRUE(RealsNear(keepUp, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1}, 1e-7));
    RealArray keepTo = start;
    kaz_matrix_orthogonalize(keepTo);
    EXPECT_TRUE(RealsNear(
        keepTo, {kSqrtHalf, 0, kSqrtHalf, 0, 0, 1, 0, 0, -kSqrtHalf, 0, kSqrtHalf, 0, 1, 2, 3, 1}, 1e-7));
}

TEST(Matrix, OrthogonalizeOfAShortArrayIsReportedAndChangesNothing) {
    rt::LogCapture log;
    // Eleven entries hold all three axes but lack the position and the last entry. That is too
    // short to write a full matrix, so each call must log one error and leave the array alone,
    // even though the axes could be read.
    std::vector<double> M{2, 0, 0, 9, 7, 7, 7, 9, 0, 0, 2};
    const std::vector<double> before = M;
    kaz_matrix_orthogonalize(M);
    kaz_matrix_orthogonalize_up(M);
    EXPECT_EQ(M, before);
    EXPECT_EQ(log.entries().size(), 2u);
    EXPECT_TRUE(log.contains(rt::LogKind::error, "kaz_matrix_orthogonalize_up"));
}

TEST(Matrix, FromAxisAngle) {
    // In double, cos(kPi / 2) is about 6e-17, so the exact zeros on the diagonal depend on tiny
    // cosines being flushed to 0.
    EXPECT_TRUE(RealsEq(kaz_matrix_create_from_axisangle(RealArray{0, 0, 1}, kPi / 2),
                        {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
    EXPECT_TRUE(RealsEq(kaz_matrix_create_from_axisangle(RealArray{0.6, 0, 0.8}, 0), kIdentity));
    // The axis is used at its given length: the sine term of row 0 is 1 * 2, so the row becomes
    // [0, 2, 0]. Callers who need a rotation must pass a unit axis.
    EXPECT_TRUE(RealsEq(row(kaz_matrix_create_from_axisangle(RealArray{0, 0, 2}, kPi / 2), 0), {0, 2, 0}));
}

TEST(Matrix, FromAxisAngleTransformsAsVectorRotate) {
    kaz_test::Random random;
    for (int i = 0; i < 100; ++i) {
        const RealArray axis = random.axis(), p = random.vector();
        const double angle = random.uniform(-7, 7);
        const RealArray M = kaz_matrix_create_from_axisangle(axis, angle);
        // Both functions have to agree on the direction of the turn and on how they round sine and
        // cosine; rounding to float on one side alone would exceed 1e-12.
        EXPECT_TRUE(RealsNear(transform_direction(M, p), kaz_vector_rotate(p, axis, angle), 1e-12));
        expect_orthonormal_frame(M);
    }
}

TEST(Matrix, FromDualquat) {
    EXPECT_TRUE(RealsEq(kaz_matrix_create_from_dualquat(RealArray{0, 0, 0, 1, 0, 0, 0, 0}), kIdentity));
    // The last four entries carry half the move when the rotation is the identity: 2 * [0.5, -1,
    // 1.5] = [1, -2, 3].
    EXPECT_TRUE(RealsEq(kaz_matrix_create_from_dualquat(RealArray{0, 0, 0, 1, 0.5, -1, 1.5, 0}),
                        {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, -2, 3, 1}));
    EXPECT_TRUE(RealsEq(kaz_matrix_create_from_dualquat(RealArray{0, 0, 1, 0, 0, 0, 0, 0}),
                        {-1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
    // The conversion does not normalise. Its 3x3 entries are sums of products of two components,
    // so a scalar of 2 gives 2 * 2 = 4 on the diagonal.
    EXPECT_TRUE(RealsEq(kaz_matrix_create_from_dualquat(RealArray{0, 0, 0, 2, 0, 0, 0, 0}),
                        {4, 0, 0, 0, 0, 4, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1}));
}

TEST(Matrix, FromDualquatMovesPointsAsTheDualquatDoes) {
    kaz_test::Random random;
    for (int i = 0; i < 100; ++i) {
        const RealArray a = random.axis(), t = random.vector(), p = random.vector();
        // Normalised first because the conversion would carry a length other than 1 into the axes
        // as a scale.
        const RealArray Q = kaz_dualquat_normalize(
            kaz_dualquat_create(random.uniform(-7, 7), a[0], a[1], a[2], t[0], t[1], t[2]));
        const RealArray M = kaz_matrix_create_from_dualquat(Q);
        RealArray moved = transform_direction(M, p);
        // transform_direction ignores the position, so the move is added here to turn the
        // direction result into that of a point.
        for (int j = 0; j < 3; ++j) moved[j] += M[12 + j];
        EXPECT_TRUE(RealsNear(moved, kaz_dualquat_transform_vector(Q, p[0], p[1], p[2]), 1e-9));
        expect_orthonormal_frame(M);
    }
}

TEST(Matrix, InvertOrientation) {
    // For an orthonormal frame the inverse of the 3x3 part is its transpose. The position 4, 5, 6
    // must not appear in the result, whose entries 12 to 14 are 0. The tolerance covers axes that
    // are unit only to float accuracy.
    const RealArray rotation = kaz_matrix_create(4, 5, 6, RealArray{1, 2, 3}, RealArray{0, 0, 1});
    RealArray transposed(16);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) transposed[4 * r + c] = rotation[4 * c + r];
    transposed[15] = 1;
    EXPECT_TRUE(RealsNear(kaz_matrix_invert_orientation(rotation), transposed, 1e-6));

    // The determinant is 2 * 4 * 8 = 64 and the adjugate's diagonal 32, 16, 8, which gives 0.5,
    // 0.25 and 0.125. Powers of two keep these quotients exact.
    EXPECT_TRUE(
        RealsEq(kaz_matrix_invert_orientation(RealArray{2, 0, 0, 0, 0, 4, 0, 0, 0, 0, 8, 0, 1, 2, 3, 1}),
                {0.5, 0, 0, 0, 0, 0.25, 0, 0, 0, 0, 0.125, 0, 0, 0, 0, 1}));
    // A zero determinant must not lead to a division: the adjugate of zeros is zeros. The sevens
    // are dropped, and entry 15 is still 1.
    const RealArray zeros{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7, 7, 7, 1};
    EXPECT_TRUE(
        RealsEq(kaz_matrix_invert_orientation(zeros), {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
    // A determinant of 1e-11 counts as zero: the adjugate comes back unscaled.
    const RealArray tiny{1e-11, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // The adjugate's diagonal is 1 * 1, 1e-11 * 1 and 1e-11 * 1. Dividing by the determinant would
    // have put 1e11 in the first entry.
    EXPECT_TRUE(RealsEq(kaz_matrix_invert_orientation(tiny),
                        {1, 0, 0, 0, 0, 1e-11, 0, 0, 0, 0, 1e-11, 0, 0, 0, 0, 1}));
    // Only the 3x3 part is read: 11 entries serve.
    EXPECT_TRUE(RealsEq(kaz_matrix_invert_orientation(RealArray{2, 0, 0, 0, 0, 4, 0, 0, 0, 0, 8}),
                        {0.5, 0, 0, 0, 0, 0.25, 0, 0, 0, 0, 0.125, 0, 0, 0, 0, 1}));
}

TEST(Matrix, ResetMakesTheWorldMatrixTheIdentity) {
    // The runtime's matrix starts as something other than the identity, so a reset that did
    // nothing would fail. The test ends with the identity in place.
    rt::matrix_set(rt::matrix_world, std::vector<double>{2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 5, 5, 5, 1});
    EXPECT_EQ(kaz_matrix_reset(), 0);
    const rt::Matrix world = rt::matrix_get(rt::matrix_world);
    EXPECT_TRUE(RealsEq(world, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
}

TEST(Matrix, CreatingScriptsLeaveTheirArgumentsUnchanged) {
    const RealArray to{1, 0, 1}, up{0, 0, 2}, M{2, 0, 0, 0, 0, 4, 0, 0, 0, 0, 8, 0, 1, 2, 3, 1};
    // Copies taken before the calls are compared exactly afterwards; the return values do not
    // matter here.
    const RealArray toCopy = to, upCopy = up, MCopy = M;
    kaz_matrix_create(0, 0, 0, to, up);
    kaz_matrix_create_up(0, 0, 0, to, up);
    kaz_matrix_invert_orientation(M);
    kaz_matrix_create_from_axisangle(up, 1);
    EXPECT_EQ(to, toCopy);
    EXPECT_EQ(up, upCopy);
    EXPECT_EQ(M, MCopy);
}

}  // namespace
