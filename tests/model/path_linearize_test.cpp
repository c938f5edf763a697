/*
 * Checks how a path is replaced by evenly spaced points along a smooth curve. The work has two
 * stages: kaz__path_linearize_samples takes samples of the curve and their total length, and
 * kaz_path_linearize puts new points at a spacing of that total divided by the number of samples.
 * Several tests call the first stage themselves to derive the spacing they expect. They have to do
 * so before linearizing, because that replaces the points the curve is made from.
 */
#include <kaz/model/path_linearize.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include <kaz/math/matrix.h>
#include <kaz/model/globals.h>
#include <kaz/model/path.h>
#include <kaz/runtime/numeric.h>

namespace {

using Point = std::array<double, 3>;

class PathLinearizeTest : public ::testing::Test {
  protected:
    void SetUp() override { KAZ_pathList.clear(); }
    void TearDown() override { KAZ_pathList.clear(); }

    // Every point gets the same orientation, so only the positions shape the curve.
    static int make_path(double closed, const std::vector<Point>& points) {
        const int path = kaz_path_create(closed);
        const double to[] = {1, 0, 0}, up[] = {0, 0, 1};
        for (const Point& p : points) kaz_path_add_point(path, kaz_matrix_create(p[0], p[1], p[2], to, up));
        return path;
    }

    static std::vector<Point> positions(int path) {
        std::vector<Point> result;
        for (int n = 0; n < kaz_path_get_number(path); ++n) {
            // Dereferencing is allowed because n stays below the number of points. Elements 12 to
            // 14 of the matrix are the position.
            const kaz::RealArray m = *kaz_path_get_point(path, n);
            result.push_back({m[12], m[13], m[14]});
        }
        return result;
    }

    static double distance(const Point& a, const Point& b) {
        return rt::point_distance_3d(a[0], a[1], a[2], b[0], b[1], b[2]);
    }

    // Every step between consecutive points is the spacing; the last step of an open path may be
    // shorter (the stretch up to the curve's end), never longer.
    static void expect_even(int path, double spacing, bool open_tail) {
        const std::vector<Point> p = positions(path);
        ASSERT_GE(p.size(), 2u);
        for (std::size_t k = 1; k < p.size(); ++k) {
            const double step = distance(p[k - 1], p[k]);
            if (open_tail && k + 1 == p.size()) {
                EXPECT_LE(step, spacing * 1.0001) << "last step";
                // The lower bound catches an end point that was added on top of the point before
                // it.
                EXPECT_GT(step, spacing * 1e-3) << "last step";
            } else {
                EXPECT_NEAR(step, spacing, spacing * 1e-4) << "step " << k;
            }
        }
    }
};

TEST_F(PathLinearizeTest, FirstPassSamplesTheCurveThroughThePoints) {
    const int path = make_path(0, {{0, 0, 0}, {8, 0, 0}});
    struct Case {
        double resolution;
        std::vector<double> xs;
        double total;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The values fit one quadratic piece per point, from the midpoint with the previous point to
    // the midpoint with the next, with the path's ends repeated. For x = 0 and 8 the pieces run 0
    // to 4 and 4 to 8, and two samples each give 0, 1 and 4, 7. The end at 8 is not sampled, so
    // the total is 7. Resolutions below 1 and NaN act like 1.
    const std::vector<Case> cases = {
        {2, {0, 1, 4, 7}, 7}, {1, {0, 4}, 4}, {0.5, {0, 4}, 4}, {-3, {0, 4}, 4}, {nan, {0, 4}, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resolution);
        const PathCurveSamples samples = kaz__path_linearize_samples(path, c.resolution);
        ASSERT_EQ(samples.matrices.size(), c.xs.size());
        for (std::size_t k = 0; k < c.xs.size(); ++k) {
            EXPECT_DOUBLE_EQ(samples.matrices[k][12], c.xs[k]) << "sample " << k;
            EXPECT_EQ(samples.matrices[k][13], 0);
            EXPECT_EQ(samples.matrices[k][14], 0);
        }
        EXPECT_DOUBLE_EQ(samples.total, c.total);
    }
}

TEST_F(PathLinearizeTest, FirstPassWrapsAClosedPath) {
    const int path = make_path(1, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
    const PathCurveSamples samples = kaz__path_linearize_samples(path, 4);
    // Four points with four samples each make 16. Sample 0 is the midpoint of the last and first
    // points, (0, 5), and sample 4 starts the piece of point 1 at (5, 0).
    ASSERT_EQ(samples.matrices.size(), 16u);
    const kaz::RealArray& first = samples.matrices[0];
    const kaz::RealArray& fifth = samples.matrices[4];
    EXPECT_DOUBLE_EQ(first[12], 0);
    EXPECT_DOUBLE_EQ(first[13], 5);
    EXPECT_DOUBLE_EQ(fifth[12], 5);
    EXPECT_DOUBLE_EQ(fifth[13], 0);
    for (const kaz::RealArray& m : samples.matrices) {
        // Blending matrices must leave the fourth column at 0, 0, 0, 1, or they would no longer be
        // plain rotations and translations.
        EXPECT_EQ(m[3], 0);
        EXPECT_EQ(m[7], 0);
        EXPECT_EQ(m[11], 0);
        EXPECT_EQ(m[15], 1);
    }
}

TEST_F(PathLinearizeTest, StraightPathGetsEvenlySpacedPointsToItsEnd) {
    const int path = make_path(0, {{0, 0, 0}, {8, 0, 0}});
    EXPECT_EQ(kaz_path_linearize(path, 2), 0);
    const std::vector<Point> p = positions(path);
    // Four samples with a total of 7 give steps of 1.75, so five points reach from 0 to 7. The
    // original end at x = 8 is not on the result.
    const std::vector<double> xs = {0, 1.75, 3.5, 5.25, 7};  // spacing 7 / 4 along the curve from 0 to 7
    ASSERT_EQ(p.size(), xs.size());
    for (std::size_t k = 0; k < xs.size(); ++k) {
        EXPECT_NEAR(p[k][0], xs[k], 1e-5) << "point " << k;
        EXPECT_NEAR(*kaz_path_get_point_position(path, static_cast<int>(k)), xs[k], 1e-5) << "point " << k;
    }
    EXPECT_NEAR(kaz_path_get_length(path), 7, 1e-5);
    EXPECT_EQ(kaz_path_get_closed(path), 0);
}

TEST_F(PathLinearizeTest, BentAndClosedPathsGetEvenlySpacedPoints) {
    struct Case {
        double closed;
        std::vector<Point> points;
        double resolution;
    };
    const std::vector<Case> cases = {
        {0, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, 8},
        {0, {{0, 0, 0}, {3, 4, 0}, {3, 4, 12}, {-5, 0, 2}}, 5},
        {1, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, 4},
        {1, {{0, 0, 0}, {3, 4, 0}, {3, 4, 12}}, 3.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "closed " << c.closed << ", " << c.points.size() << " points");
        const int path = make_path(c.closed, c.points);
        // Sampled before the path is linearized; afterwards the same call would describe the curve
        // through the new points.
        const PathCurveSamples samples = kaz__path_linearize_samples(path, c.resolution);
        const double spacing = samples.total / static_cast<double>(samples.matrices.size());
        kaz_path_linearize(path, c.resolution);
        expect_even(path, spacing, c.closed == 0);
        EXPECT_EQ(kaz_path_get_closed(path), c.closed);
        // The new points run from the curve's start: point 0 of an open path, the midpoint of the last
        // and the first sample of a closed one.
        const std::vector<Point> p = positions(path);
        const kaz::RealArray& s0 = samples.matrices.front();
        // For an open path both samples are s0, so the midpoint formula below gives the first
        // sample itself and one check serves both kinds.
        const kaz::RealArray& sn = c.closed > 0.5 ? samples.matrices.back() : s0;
        EXPECT_NEAR(
            distance(p.front(), {(sn[12] + s0[12]) / 2, (sn[13] + s0[13]) / 2, (sn[14] + s0[14]) / 2}), 0,
            1e-9);
        if (c.closed == 0) {
            const kaz::RealArray& end = samples.matrices.back();
            EXPECT_NEAR(distance(p.back(), {end[12], end[13], end[14]}), 0, 1e-9);
        }
        // Positions and the length are the add script's: running chord distances.
        const double last = *kaz_path_get_point_position(path, static_cast<int>(p.size()) - 1);
        // A closed path's length also counts the way back to its first point, which no stored
        // position includes.
        const double closing = c.closed > 0.5 ? distance(p.back(), p.front()) : 0;
        EXPECT_NEAR(kaz_path_get_length(path), last + closing, 1e-9);
    }
}

TEST_F(PathLinearizeTest, PathsWithoutACurveKeepOnePoint) {
    for (const double closed : {0.0, 1.0}) {
        const int one = make_path(closed, {{1, 2, 3}});
        kaz_path_linearize(one, 10);
        ASSERT_EQ(kaz_path_get_number(one), 1);
        EXPECT_EQ(positions(one)[0], (Point{1, 2, 3}));

        // Points in one place give a curve of length 0 and so a spacing of 0, with which a walk
        // could not advance. One point has to remain, open or closed.
        const int still = make_path(closed, {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}});
        kaz_path_linearize(still, 4);
        EXPECT_EQ(kaz_path_get_number(still), 1);
    }
}

TEST_F(PathLinearizeTest, EmptyOrUnknownPathsAreLeftAlone) {
    const int empty = kaz_path_create(1);
    EXPECT_EQ(kaz_path_linearize(empty, 4), 0);
    EXPECT_EQ(kaz_path_get_number(empty), 0);
    EXPECT_EQ(kaz_path_get_length(empty), 0);
    EXPECT_TRUE(kaz__path_linearize_samples(empty, 4).matrices.empty());
    // Neither id names a path, since SetUp emptied the list and only one path was created. The
    // call returns 0 as it does on success.
    EXPECT_EQ(kaz_path_linearize(1234, 4), 0);
    EXPECT_EQ(kaz_path_linearize(-1, 4), 0);
}

TEST_F(PathLinearizeTest, ExtremeArgumentsEndWithBoundedWork) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const int path = make_path(0, {{0, 0, 0}, {8, 0, 0}, {8, 8, 0}});
    // The sample count has to be limited before it becomes an integer or a loop bound: 1e300 and
    // infinity fit no integer type.
    EXPECT_LE(kaz__path_linearize_samples(path, 1e300).matrices.size(),
              static_cast<std::size_t>(kPathLinearizeMaxSamples) + 1);
    EXPECT_LE(kaz__path_linearize_samples(path, inf).matrices.size(),
              static_cast<std::size_t>(kPathLinearizeMaxSamples) + 1);
    kaz_path_linearize(path, 1e300);
    EXPECT_GE(kaz_path_get_number(path), 2);
    EXPECT_LE(kaz_path_get_number(path), 2.0 * kPathLinearizeMaxSamples + 8);

    // Coordinates that are not numbers give distances that are not numbers: the walk still ends.
    for (const double bad : {nan, inf}) {
        const int broken = make_path(0, {{0, 0, 0}, {bad, 0, 0}, {1, 1, 1}});
        EXPECT_EQ(kaz_path_linearize(broken, 4), 0);
        EXPECT_GE(kaz_path_get_number(broken), 1);
    }
}

TEST_F(PathLinearizeTest, LinearizingTwiceStaysEven) {
    const int path = make_path(0, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
    kaz_path_linearize(path, 4);
    // The spacing comes from the points the first call left, so the samples are taken between the
    // two calls.
    const PathCurveSamples samples = kaz__path_linearize_samples(path, 2);
    kaz_path_linearize(path, 2);
    expect_even(path, samples.total / static_cast<double>(samples.matrices.size()), true);
}

}  // namespace
