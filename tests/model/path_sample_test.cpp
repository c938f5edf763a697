/*
 * Checks looking up a position or a whole matrix at a fraction of a path's length. A PathSample
 * holds either an array, when a place was found, or a number that tells why not; expect_position
 * and expect_number each insist on one of the two. Most expected values come from a worked path
 * with segments of 5, 12 and 13, where an amount times the length gives a distance, and the
 * segment around it gives the blend factor. The last tests cover stored positions that no longer
 * match the points, and the matrix form.
 */
#include <kaz/model/path_sample.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include <kaz/math/matrix.h>
#include <kaz/model/globals.h>
#include <kaz/model/path.h>

namespace {

using Point = std::array<double, 3>;

kaz::RealArray frame_at(const Point& p, const Point& to = {1, 0, 0}, const Point& up = {0, 0, 1}) {
    return kaz_matrix_create(p[0], p[1], p[2], to, up);
}

class PathSampleTest : public ::testing::Test {
  protected:
    void SetUp() override { KAZ_pathList.clear(); }
    void TearDown() override { KAZ_pathList.clear(); }

    static int make_path(double closed, const std::vector<Point>& points) {
        const int path = kaz_path_create(closed);
        for (const Point& p : points) kaz_path_add_point(path, frame_at(p));
        return path;
    }
    // The worked path: (0, 0, 0), (3, 4, 0), (3, 4, 12), segments of 5 and 12 and a closing one of 13.
    static int worked_path(double closed) { return make_path(closed, {{0, 0, 0}, {3, 4, 0}, {3, 4, 12}}); }
};

// The null check comes first because a sample that holds a number has no array to read. A failed
// assertion leaves only this helper.
void expect_position(const PathSample& sample, const Point& expected, double amount) {
    const kaz::RealArray* found = kaz__path_sample_found(sample);
    ASSERT_NE(found, nullptr) << "amount " << amount;
    ASSERT_EQ(found->size(), 3u);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR((*found)[k], expected[k], 1e-9) << "amount " << amount << ", axis " << k;
}

// Compared exactly, since the number is a code and not a measurement.
void expect_number(const PathSample& sample, double expected, double amount) {
    const double* number = std::get_if<double>(&sample);
    ASSERT_NE(number, nullptr) << "amount " << amount;
    EXPECT_EQ(*number, expected) << "amount " << amount;
}

struct AmountCase {
    double amount;
    Point expected;
};

TEST_F(PathSampleTest, WorkedPathHasItsDistancesAndLengths) {
    // The closed path adds the 13 from (3, 4, 12) back to the origin: 5 + 12 + 13 = 30.
    for (const auto& [closed, length] : std::vector<std::pair<double, double>>{{0, 17}, {1, 30}}) {
        const int path = worked_path(closed);
        EXPECT_EQ(*kaz_path_get_point_position(path, 0), 0);
        EXPECT_EQ(*kaz_path_get_point_position(path, 1), 5);
        EXPECT_EQ(*kaz_path_get_point_position(path, 2), 17);
        EXPECT_EQ(kaz_path_get_length(path), length) << "closed " << closed;
    }
}

TEST_F(PathSampleTest, OpenPathPositions) {
    const int path = worked_path(0);
    // Whole turns are dropped from the amount, so -1.75 becomes 0.25 and 2 becomes 0. On an open
    // path 1 is the exception: wrapping it would give the start instead of the end.
    const std::vector<AmountCase> cases = {
        {0, {0, 0, 0}},
        {0.25, {2.55, 3.4, 0}},            // distance 4.25 on segment 0, t = 0.85
        {0.5, {3, 4, 3.5}},                // distance 8.5 on segment 1, t = 3.5 / 12
        {1.25, {2.55, 3.4, 0}},            // wraps
        {2, {0, 0, 0}},                    // wraps to the start
        {1, {3, 4, 12}},                   // exactly 1 is the end, not 0 / 0
        {1 + 5e-11, {3, 4, 12}},           // within the tolerance of 1 is the end too
        {1 - 1e-12, {3, 4, 12 - 17e-12}},  // just before the end
        {-0.25, {3, 4, 7.75}},             // counts back from the end: 0.75, distance 12.75
        {-1.75, {2.55, 3.4, 0}},
    };
    for (const AmountCase& c : cases)
        expect_position(kaz_path_get_position(path, c.amount), c.expected, c.amount);
}

TEST_F(PathSampleTest, ClosedPathPositions) {
    const int path = worked_path(1);
    // Amount 0.9 of 30 is distance 27, which is 10 past the last point at 17, so 10/13 of the
    // closing segment is done. Amount -0.1 wraps to the same place.
    const Point closing = {3 - 3 * 10.0 / 13, 4 - 4 * 10.0 / 13, 12 - 12 * 10.0 / 13};
    const std::vector<AmountCase> cases = {
        {0, {0, 0, 0}},    {0.5, {3, 4, 10}},
        {0.9, closing},  // distance 27: walks up from the estimate to the closing segment
        {1, {0, 0, 0}},  // every amount wraps on a closed path
        {1.5, {3, 4, 10}}, {-0.1, closing},
    };
    for (const AmountCase& c : cases)
        expect_position(kaz_path_get_position(path, c.amount), c.expected, c.amount);
    // Just before the end of the closing segment lies point 0.
    const PathSample near_end = kaz_path_get_position(path, 1 - 1e-9);
    const kaz::RealArray* found = kaz__path_sample_found(near_end);
    ASSERT_NE(found, nullptr);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR((*found)[k], 0, 1e-6);
}

TEST_F(PathSampleTest, TwoPointPaths) {
    const int open = make_path(0, {{0, 0, 0}, {10, 0, 0}});
    expect_position(kaz_path_get_position(open, 0.3), {3, 0, 0}, 0.3);
    expect_position(kaz_path_get_position(open, 1), {10, 0, 0}, 1);

    // Length 20; every target past the second point lies on the closing segment, which an estimate of
    // point 0 reaches only with a try more than the open path's.
    const int closed = make_path(1, {{0, 0, 0}, {10, 0, 0}});
    // Amount 0.75 is distance 15, which is 5 into the way back from x = 10 and gives x = 5. Amount
    // 0.5 falls exactly on the second point.
    const std::vector<AmountCase> cases = {
        {0.25, {5, 0, 0}}, {0.75, {5, 0, 0}}, {0.5, {10, 0, 0}}, {0.9, {2, 0, 0}}};
    for (const AmountCase& c : cases)
        expect_position(kaz_path_get_position(closed, c.amount), c.expected, c.amount);
}

TEST_F(PathSampleTest, PathsThatCannotBeSampledGiveTheirNumber) {
    const int one = make_path(0, {{1, 2, 3}});
    const int one_closed = make_path(1, {{1, 2, 3}});
    const int empty = make_path(0, {});
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // A single point gives -1, while an empty or unknown path gives 0, whatever the amount and
    // whether or not the path is closed.
    for (const double amount : {0.0, 0.5, 1.0, -3.0, 7.25}) {
        expect_number(kaz_path_get_position(one, amount), -1, amount);
        expect_number(kaz_path_get_matrix(one_closed, amount), -1, amount);
        expect_number(kaz_path_get_position(empty, amount), 0, amount);
        expect_number(kaz_path_get_matrix(empty, amount), 0, amount);
        expect_number(kaz_path_get_position(12345, amount), 0, amount);
    }
    const int path = worked_path(1);
    // These amounts have no fractional part to wrap to, so they have to be turned away before the
    // search.
    for (const double amount : {nan, inf, -inf}) {
        expect_number(kaz_path_get_position(path, amount), 0, amount);
        expect_number(kaz_path_get_matrix(path, amount), 0, amount);
    }
}

TEST_F(PathSampleTest, SegmentsWithoutLengthGiveTheirPoint) {
    // Positions 0, 0, 10: the first segment has no length.
    const int repeated = make_path(0, {{0, 0, 0}, {0, 0, 0}, {10, 0, 0}});
    // Distance 0 falls on a segment that starts and ends at 0, where the blend factor would be 0 /
    // 0. The point itself has to be returned instead of NaN.
    expect_position(kaz_path_get_position(repeated, 0), {0, 0, 0}, 0);
    expect_position(kaz_path_get_position(repeated, 0.5), {5, 0, 0}, 0.5);

    // Every point in one place: length 0, open and closed.
    for (const double closed : {0.0, 1.0}) {
        const int still = make_path(closed, {{4, 5, 6}, {4, 5, 6}, {4, 5, 6}});
        for (const double amount : {0.0, 0.4, 1.0}) {
            expect_position(kaz_path_get_position(still, amount), {4, 5, 6}, amount);
            const PathSample sample = kaz_path_get_matrix(still, amount);
            const kaz::RealArray* m = kaz__path_sample_found(sample);
            ASSERT_NE(m, nullptr);
            // One division by the zero length would spread NaN through the matrix, so every
            // element is checked and not only the position.
            for (double v : *m) EXPECT_TRUE(std::isfinite(v));
        }
    }
}

TEST_F(PathSampleTest, StalePositionsEndTheSearchWithoutAPoint) {
    const int path = worked_path(0);
    kaz_path_delete_point(path, 0);  // leaves positions 5 and 17: nothing lies at distance 0
    expect_number(kaz_path_get_position(path, 0), 0, 0);
    expect_number(kaz_path_get_matrix(path, 0), 0, 0);

    // A position set below the last one: the search ends, whatever it finds.
    const int ext = make_path(1, {{0, 0, 0}, {10, 0, 0}});
    // The stored positions are now 0, 10 and 3, so they no longer rise. The length is 3 plus about
    // 14.14 back to the start, which lets targets lie beyond the last stored position.
    kaz_path_add_point_ext(ext, frame_at({10, 10, 0}), 3);
    for (const double amount : {0.0, 0.3, 0.6, 0.99}) {
        const PathSample s = kaz_path_get_matrix(ext, amount);
        // Either kind of result is accepted; the test asks only that the search ends and that a
        // matrix it finds is finite.
        if (const kaz::RealArray* m = kaz__path_sample_found(s)) {
            for (double v : *m) EXPECT_TRUE(std::isfinite(v)) << "amount " << amount;
        }
    }
}

TEST_F(PathSampleTest, MatrixIsInterpolatedAndReorthonormalised) {
    const int path = kaz_path_create(0);
    kaz_path_add_point(path, frame_at({0, 0, 0}, {1, 0, 0}, {0, 0, 1}));
    kaz_path_add_point(path, frame_at({2, 2, 0}, {0, 1, 0}, {0, 0, 1}));
    const PathSample sample = kaz_path_get_matrix(path, 0.5);
    const kaz::RealArray* m = kaz__path_sample_found(sample);
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->size(), 16u);
    const double h = std::sqrt(0.5);
    // Halfway between (1, 0, 0) and (0, 1, 0) is (0.5, 0.5, 0), which normalises to (h, h, 0). The
    // second row is the cross product of up and to, (-h, h, 0), and the position is the midpoint
    // (1, 1, 0).
    const std::array<double, 16> expected = {h, h, 0, 0, -h, h, 0, 0, 0, 0, 1, 0, 1, 1, 0, 1};
    for (int k = 0; k < 16; ++k) EXPECT_NEAR((*m)[k], expected[k], 1e-6) << "element " << k;
}

TEST_F(PathSampleTest, ResultsAreNewArrays) {
    const int path = worked_path(0);
    const kaz::RealArray stored = *kaz_path_get_point(path, 0);
    PathSample sample = kaz_path_get_matrix(path, 0);
    kaz::RealArray& m = std::get<kaz::RealArray>(sample);
    // At amount 0 the result equals the stored matrix exactly, so the write below would show in
    // the path if the two shared storage.
    EXPECT_EQ(m, stored);
    m[12] = 99;
    EXPECT_EQ(*kaz_path_get_point(path, 0), stored);
}

}  // namespace
