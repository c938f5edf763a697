/*
 * Checks how matrices are built, combined and stored, mostly by sending points through them and
 * comparing the results. Points act as row vectors: translation sits in elements 12 to 14, and the
 * left matrix of a product acts first. The tests share no state but the current world matrix,
 * which one of them changes and leaves at identity.
 */
#include <kaz/runtime/matrices.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace rt;

std::array<double, 3> apply(const Matrix& m, double x, double y, double z) {
    // Drops the fourth component without dividing by it, so this helper suits affine matrices
    // only; the perspective test divides for itself.
    auto r = matrix_transform_vertex(m, x, y, z);
    return {r[0], r[1], r[2]};
}

void expect_near(std::array<double, 3> a, std::array<double, 3> b) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(a[i], b[i], 1e-6) << "component " << i;
}

TEST(Matrices, BuildRotationTurnsByNegatedAngles) {
    const Matrix rz = matrix_build(0, 0, 0, 0, 0, 90, 1, 1, 1);
    expect_near(apply(rz, 1, 0, 0), {0, -1, 0});
    expect_near(apply(rz, 0, 1, 0), {1, 0, 0});
    // The fixed billboard rotation: rows (0,1,0), (0,0,-1), (-1,0,0).
    const Matrix f = matrix_build(0, 0, 0, 90, 0, 270, 1, 1, 1);
    expect_near(apply(f, 1, 0, 0), {0, 1, 0});
    expect_near(apply(f, 0, 1, 0), {0, 0, -1});
    expect_near(apply(f, 0, 0, 1), {-1, 0, 0});
    EXPECT_NE(f[0], 0.0);  // the single-precision residue of cos 90
    EXPECT_LT(std::fabs(f[0]), 1e-7);
}

TEST(Matrices, BuildScalesFirstAndTranslatesLast) {
    const Matrix m = matrix_build(5, 6, 7, 0, 0, 90, 2, 2, 2);
    // (1,0,0) is scaled to (2,0,0), turned to (0,-2,0), then moved to (5,4,7).
    expect_near(apply(m, 1, 0, 0), {5, 4, 7});
    const Matrix t = matrix_build(1, 2, 3, 0, 0, 0, 1, 1, 1);
    EXPECT_EQ(t[12], 1);
    EXPECT_EQ(t[14], 3);
    EXPECT_EQ(t[15], 1);
}

TEST(Matrices, MultiplyAppliesTheFirstArgumentFirst) {
    const Matrix t = matrix_build(5, 0, 0, 0, 0, 0, 1, 1, 1);
    const Matrix r = matrix_build(0, 0, 0, 0, 0, 90, 1, 1, 1);
    // The origin moves to (5,0,0) and is then turned to (0,-5,0); in the other order the turn
    // leaves it in place.
    expect_near(apply(matrix_multiply(t, r), 0, 0, 0), {0, -5, 0});
    expect_near(apply(matrix_multiply(r, t), 0, 0, 0), {5, 0, 0});
}

TEST(Matrices, CurrentMatricesAreHeldInSinglePrecision) {
    Matrix m = matrix_build_identity();
    m[12] = 0.1;
    matrix_set(matrix_world, m);
    EXPECT_EQ(matrix_get(matrix_world)[12], static_cast<double>(0.1f));
    matrix_set(matrix_world, matrix_build_identity());
}

TEST(Matrices, LookatAndProjectionMapDepthZeroToOne) {
    const Matrix view = matrix_build_lookat(0, 0, 0, 10, 0, 0, 0, 0, 1);
    const Matrix proj = matrix_build_projection_perspective_fov(90, 1, 1, 100);
    const Matrix vp = matrix_multiply(view, proj);
    auto near_point = matrix_transform_vertex(vp, 1, 0, 0);
    auto far_point = matrix_transform_vertex(vp, 100, 0, 0);
    // Points on the near plane (1) and the far plane (100) pin both ends of the depth range.
    EXPECT_NEAR(near_point[2] / near_point[3], 0.0, 1e-6);
    EXPECT_NEAR(far_point[2] / far_point[3], 1.0, 1e-6);
    // Looking along +x with z up, a point above the axis is above the centre of the view.
    auto up_point = matrix_transform_vertex(vp, 10, 0, 5);
    EXPECT_GT(up_point[1] / up_point[3], 0.0);
}

}  // namespace
