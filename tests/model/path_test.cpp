/*
 * Checks how paths are created, extended, measured and destroyed through integer ids. Adding a
 * point stores a copy of its matrix and a running distance from the start, and later calls read
 * these stored distances instead of measuring again. Most tests build on one path with segments of
 * 5, 12 and 13, lengths that single precision holds exactly, so results can be compared with plain
 * equality. SetUp empties the global path list, which makes ids start at 0 in each test.
 */
#include <gtest/gtest.h>

#include <kaz/model/globals.h>
#include <kaz/model/path.h>

namespace {

kaz::RealArray at(double x, double y, double z) {
    kaz::RealArray m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1};
    return m;
}

class PathTest : public ::testing::Test {
  protected:
    void SetUp() override { KAZ_pathList = {}; }

    // (0,0,0) -> (3,4,0) -> (3,4,12): segments of 5 and 12, 13 back to the start.
    int three_point_path(double closed) {
        const int path = kaz_path_create(closed);
        // A braced list is evaluated from left to right, so the points are added in this order.
        // The same calls as function arguments would have no fixed order.
        results = {kaz_path_add_point(path, at(0, 0, 0)), kaz_path_add_point(path, at(3, 4, 0)),
                   kaz_path_add_point(path, at(3, 4, 12))};
        return path;
    }
    std::vector<int> results;
};

TEST_F(PathTest, IdsAreFirstSlotPositionsAndNeverReused) {
    EXPECT_EQ(kaz_path_create(0), 0);
    EXPECT_EQ(kaz_path_create(0), 3);
    EXPECT_EQ(kaz_path_create(1), 6);
    // Ids go up by three. A destroyed path keeps its place in the list, so the next id is 9 and
    // not 3, and an old id cannot come to mean a new path.
    EXPECT_EQ(kaz_path_destroy(3), 0);
    EXPECT_EQ(kaz_path_create(0), 9);
}

TEST_F(PathTest, FirstPointIsAtZeroOpenOrClosed) {
    for (double closed : {0.0, 1.0}) {
        const int path = kaz_path_create(closed);
        // The point is away from the origin to show that distance is counted from the first point.
        // On a closed path the way back to that same point adds 0.
        EXPECT_EQ(kaz_path_add_point(path, at(5, 6, 7)), 0);
        EXPECT_EQ(kaz_path_get_point_position(path, 0), 0.0);
        EXPECT_EQ(kaz_path_get_length(path), 0.0) << "closed " << closed;
    }
}

TEST_F(PathTest, OpenPathAddsUpSegments) {
    const int path = three_point_path(0);
    EXPECT_EQ(results, (std::vector<int>{0, 2, 4}));
    EXPECT_EQ(kaz_path_get_point_position(path, 0), 0.0);
    EXPECT_EQ(kaz_path_get_point_position(path, 1), 5.0);
    EXPECT_EQ(kaz_path_get_point_position(path, 2), 17.0);
    EXPECT_EQ(kaz_path_get_length(path), 17.0);
    EXPECT_EQ(kaz_path_get_number(path), 3.0);
    EXPECT_EQ(kaz_path_get_point(path, 1), at(3, 4, 0));
}

TEST_F(PathTest, ClosedPathCountsTheClosingSegment) {
    const int path = three_point_path(1);
    EXPECT_EQ(kaz_path_get_point_position(path, 2), 17.0);
    EXPECT_EQ(kaz_path_get_length(path), 30.0);
    EXPECT_EQ(kaz_path_get_closed(path), 1.0);
}

TEST_F(PathTest, ClosedFlagCountsAboveHalf) {
    struct Case {
        double closed;
        double length;
    };
    // 0.5 still counts as open and 0.51 as closed. The getter returns the value as given, so 255
    // does not turn into 1.
    for (const Case c : {Case{0.5, 17}, Case{0.51, 30}, Case{255, 30}}) {
        const int path = three_point_path(c.closed);
        EXPECT_EQ(kaz_path_get_length(path), c.length) << "closed " << c.closed;
        EXPECT_EQ(kaz_path_get_closed(path), c.closed);
    }
}

TEST_F(PathTest, AddPointExtTakesTheGivenPosition) {
    const int open = three_point_path(0);
    // The length follows the last stored position, so it drops from 17 to 2 although the points
    // lie further apart. The result 6 is twice the new point's index.
    EXPECT_EQ(kaz_path_add_point_ext(open, at(0, 0, 0), 2), 6);
    EXPECT_EQ(kaz_path_get_point_position(open, 3), 2.0);
    EXPECT_EQ(kaz_path_get_length(open), 2.0);

    const int closed = three_point_path(1);
    kaz_path_add_point_ext(closed, at(3, 0, 0), 2);
    EXPECT_EQ(kaz_path_get_length(closed), 5.0);  // 2 plus 3 back to the start
}

TEST_F(PathTest, DeletingAPointKeepsStoredPositions) {
    const int path = three_point_path(0);
    EXPECT_EQ(kaz_path_delete_point(path, 1), 0);
    EXPECT_EQ(kaz_path_get_number(path), 2.0);
    EXPECT_EQ(kaz_path_get_point_position(path, 0), 0.0);
    // The remaining points are 13 apart, yet the second keeps its 17. The next point lies 3
    // further on and is stored at 17 + 3 = 20.
    EXPECT_EQ(kaz_path_get_point_position(path, 1), 17.0);
    EXPECT_EQ(kaz_path_get_length(path), 17.0);
    kaz_path_add_point(path, at(3, 4, 15));
    EXPECT_EQ(kaz_path_get_point_position(path, 2), 20.0);
}

TEST_F(PathTest, MissingPointsAreUndefined) {
    const int path = kaz_path_create(0);
    EXPECT_EQ(kaz_path_get_number(path), 0.0);
    EXPECT_FALSE(kaz_path_get_point(path, 0).has_value());
    EXPECT_FALSE(kaz_path_get_point_position(path, -1).has_value());
    kaz_path_add_point(path, at(1, 1, 1));
    EXPECT_FALSE(kaz_path_get_point(path, 1).has_value());
    // Deleting a point that is not there returns 0, just like a real deletion, so only the count
    // shows that nothing happened.
    EXPECT_EQ(kaz_path_delete_point(path, 5), 0);
    EXPECT_EQ(kaz_path_get_number(path), 1.0);
}

TEST_F(PathTest, DistancesAreSinglePrecision) {
    const int path = kaz_path_create(0);
    kaz_path_add_point(path, at(0, 0, 0));
    kaz_path_add_point(path, at(0.1, 0, 0));
    // Rounded to float, 0.1 is a slightly different number, and comparing with 0.1 itself would
    // fail.
    EXPECT_EQ(kaz_path_get_length(path), static_cast<double>(0.1f));
}

TEST_F(PathTest, IdsThatNameNoLivePathAreIgnored) {
    const int path = three_point_path(0);
    kaz_path_destroy(path);
    // These are a destroyed path, a number between two ids, a negative multiple of three and one
    // past the list. The list still has one entry afterwards, the place of the destroyed path.
    for (int id : {path, 1, -3, 300}) {
        EXPECT_EQ(kaz_path_add_point(id, at(0, 0, 0)), -1) << id;
        EXPECT_EQ(kaz_path_get_number(id), 0.0) << id;
        EXPECT_EQ(kaz_path_get_length(id), 0.0) << id;
        EXPECT_FALSE(kaz_path_get_point(id, 0).has_value()) << id;
        EXPECT_EQ(kaz_path_destroy(id), 0) << id;
    }
    EXPECT_EQ(KAZ_pathList.size(), 1u);
}

TEST_F(PathTest, PointsKeepACopyOfTheMatrix) {
    const int path = kaz_path_create(0);
    kaz::RealArray m = at(1, 2, 3);
    kaz_path_add_point(path, m);
    m[12] = 99;
    EXPECT_EQ((*kaz_path_get_point(path, 0))[12], 1.0);
}

}  // namespace
