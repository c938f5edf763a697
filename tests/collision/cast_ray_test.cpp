/*
 * Casts segments at triangles and checks the six values that come back: the hit point or, on a
 * miss, the segment's end, then a normal, which is (0, 0, 1) on a miss. Most tests build a tree
 * from a few triangles, some at several depths, because the way space is split must not change the
 * answer. Others use hand-written damaged trees, or a seeded level whose answers are compared with
 * a brute-force cast.
 */
#include <kaz/collision/cast_ray.h>

#include <gtest/gtest.h>

#include <cmath>

#include <kaz/runtime/report.h>
#include "tests/collision/collision_fixture.h"

namespace kaz_test {
namespace {

kaz::RealArray cast(const CollisionModel& model, const std::string& what, std::array<double, 6> s) {
    return every_path(
        model, what, [&](int id) { return kaz_collision_cast_ray(id, s[0], s[1], s[2], s[3], s[4], s[5]); },
        [&](int id) { return kaz__collision_cast_ray_buffer(id, s[0], s[1], s[2], s[3], s[4], s[5]); });
}

// The triangle A (0, 0, 0), B (10, 0, 0), C (0, 10, 0), n (0, 0, 1), alone in a split tree whose
// origin is not zero, so both the traversal and the origin arithmetic take part.
CollisionData one_triangle(int depth) {
    // The cube runs from -16 to 16 on each axis, so its first split planes lie at 0. The
    // triangle's plane and two of its edges fall exactly on them, the hardest place for a walk
    // from cell to cell. With a limit of 0 triangles per leaf, even this single triangle gets its
    // cells split.
    RegionTreeParams params;
    params.maxDepth = depth;
    params.maxTrianglesPerLeaf = 0;
    params.origin = {-16, -16, -16};
    params.edge = 32;
    const std::vector<Triangle9> tri = {{0, 0, 0, 10, 0, 0, 0, 10, 0}};
    return kaz_build_collision_data(tri, params);
}

struct Placement {
    const char* what;
    std::array<double, 6> segment;
    bool hits;
    std::array<double, 3> point;  // the hit point when it hits
};

// Edges and vertices belong to the triangle, but a segment that lies in its plane, or only starts
// or ends on it, does not hit. The slanted and whole-cube rows cross z = 0 halfway: from (-3, 1,
// 4) to (5, 5, -4) the middle is (1, 3, 0).
const Placement kPlacements[] = {
    {"down through the face", {2, 2, 5, 2, 2, -5}, true, {2, 2, 0}},
    {"up through the back face", {2, 2, -5, 2, 2, 5}, true, {2, 2, 0}},
    {"slanted through the face", {-3, 1, 4, 5, 5, -4}, true, {1, 3, 0}},
    {"through a vertex", {0, 0, 5, 0, 0, -5}, true, {0, 0, 0}},
    {"through the middle of an edge", {5, 0, 5, 5, 0, -5}, true, {5, 0, 0}},
    {"through the middle of the slanted edge", {-1, 5, 5, 11, 5, -5}, true, {5, 5, 0}},
    {"just outside an edge", {5, -1e-6, 5, 5, -1e-6, -5}, false, {}},
    {"along an edge", {-2, 0, 0, 12, 0, 0}, false, {}},
    {"in the face's plane", {1, 1, 0, 3, 4, 0}, false, {}},
    {"parallel above the face", {1, 1, 1, 8, 1, 1}, false, {}},
    {"starting on the face", {2, 2, 0, 2, 2, -5}, false, {}},
    {"ending on the face", {2, 2, 5, 2, 2, 0}, false, {}},
    {"beside the triangle", {9, 9, 5, 9, 9, -5}, false, {}},
    {"of zero length", {2, 2, 3, 2, 2, 3}, false, {}},
    {"starting outside the root cube", {2, 2, 40, 2, 2, -5}, true, {2, 2, 0}},
    {"crossing the whole cube", {-40, -38, 30, 44, 46, -30}, true, {2, 4, 0}},
    {"missing the root cube", {100, 100, 100, 120, 100, 100}, false, {}},
};

TEST(CastRayTest, RayPlacementsOnEveryPathAndTreeShape) {
    for (const int depth : {0, 1, 3}) {
        const CollisionModel model(one_triangle(depth));
        for (const Placement& p : kPlacements) {
            const std::string what = std::string(p.what) + " (depth " + std::to_string(depth) + ")";
            const kaz::RealArray r = cast(model, what, p.segment);
            ASSERT_EQ(r.size(), 6u);
            const std::array<double, 3> expect =
                p.hits ? p.point : std::array<double, 3>{p.segment[3], p.segment[4], p.segment[5]};
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(r[k], expect[k], 1e-9) << what << ": " << describe(r);
            EXPECT_EQ(r[3], 0) << what;
            EXPECT_EQ(r[4], 0) << what;
            // The normal is the triangle's own, not turned towards the start, so a hit from below
            // also gives (0, 0, 1).
            EXPECT_EQ(r[5], 1) << what;
        }
    }
}

// A closed floor of 2 x 2 quads over [0, 20]^2 at z = 0, each split along its diagonal: the grid
// lines, the diagonals and the vertices are shared by two to six triangles, and a segment through
// any of them must stop on the floor instead of passing between the triangles.
TEST(CastRayTest, SharedEdgesAndVerticesOfAClosedFloorStopTheSegment) {
    std::vector<Triangle9> floor;
    for (int j = 0; j < 2; ++j) {
        for (int i = 0; i < 2; ++i) {
            const double x0 = 10.0 * i, y0 = 10.0 * j, x1 = x0 + 10, y1 = y0 + 10;
            floor.push_back({x0, y0, 0, x1, y0, 0, x1, y1, 0});
            floor.push_back({x0, y0, 0, x1, y1, 0, x0, y1, 0});
        }
    }
    struct Case {
        const char* what;
        double x, y;
    };
    const Case cases[] = {
        {"a diagonal", 5, 5},          {"a grid line along y", 10, 4}, {"a grid line along x", 13, 10},
        {"the middle vertex", 10, 10}, {"a vertex on the rim", 10, 0}, {"a diagonal's end", 20, 20},
    };
    for (const int depth : {0, 2, 4}) {
        RegionTreeParams params;
        params.maxDepth = depth;
        params.maxTrianglesPerLeaf = 1;
        // The cube runs from -7 to 33 and first splits at -7 + 20 = 13. The case at x = 13
        // therefore travels down the plane where two halves of the tree meet, while the other
        // cases stay clear of the split planes.
        params.origin = {-7, -7, -7};
        params.edge = 40;
        const CollisionModel model(kaz_build_collision_data(floor, params));
        for (const Case& c : cases) {
            for (const double from : {6.0, -6.0}) {
                const std::string what = std::string("through ") + c.what +
                                         (from > 0 ? " from above" : " from below") + " (depth " +
                                         std::to_string(depth) + ")";
                const kaz::RealArray r = cast(model, what, {c.x, c.y, from, c.x, c.y, -from});
                EXPECT_EQ(r, (kaz::RealArray{c.x, c.y, 0, 0, 0, 1})) << what << ": " << describe(r);
            }
        }
    }
}

TEST(CastRayTest, NearerOfTwoTrianglesWinsFromEitherSide) {
    // Two copies of one triangle, at z = 0 (normal up) and z = 2 (wound clockwise: normal down).
    const std::vector<Triangle9> tris = {{0, 0, 0, 10, 0, 0, 0, 10, 0}, {0, 0, 2, 0, 10, 2, 10, 0, 2}};
    RegionTreeParams params;
    params.maxDepth = 2;
    params.maxTrianglesPerLeaf = 0;
    const CollisionModel model(kaz_build_collision_data(tris, params));
    // Both casts meet a triangle from behind: down reaches z = 2 first, whose normal points down,
    // and up reaches z = 0 first, whose normal points up. A cast that ignored back faces would
    // return the farther triangle.
    const kaz::RealArray down = cast(model, "down", {2, 2, 5, 2, 2, -5});
    EXPECT_NEAR(down[2], 2, 1e-6);
    EXPECT_EQ(down[5], -1);
    const kaz::RealArray up = cast(model, "up", {2, 2, -5, 2, 2, 5});
    EXPECT_NEAR(up[2], 0, 1e-6);
    EXPECT_EQ(up[5], 1);
}

TEST(CastRayTest, ModelWithoutCollisionDataReturnsTheEnd) {
    const CollisionModel model;
    EXPECT_EQ(kaz_collision_cast_ray(model.id(), 1, 2, 3, 4, 5, 6), (kaz::RealArray{4, 5, 6, 0, 0, 1}));
    EXPECT_EQ(kaz_collision_cast_ray(-1, 1, 2, 3, 4, 5, 6), (kaz::RealArray{4, 5, 6, 0, 0, 1}));
}

TEST(CastRayTest, DamagedTreesEndAndReadNothingOutside) {
    const std::vector<Triangle12> tri = {with_normal({0, 0, 0, 10, 0, 0, 0, 10, 0})};
    struct Case {
        const char* what;
        std::vector<double> values;
        std::vector<std::uint8_t> triangles;
    };
    const std::vector<std::uint8_t> records = triangle_records(tri);
    // Each tree breaks one thing the walk relies on. A block that names itself would be entered
    // for ever without a limit, positions of 900 lie past the values, and triangle numbers 1, 7
    // and -2 are not in a table that holds only number 0.
    const std::vector<Case> cases = {
        {"a block whose children name it", tree(8, {0, 0, 0}, 16, 1, {8, 8, 8, 8, 8, 8, 8, 8}), records},
        {"children past the end", tree(8, {0, 0, 0}, 16, 1, {900, 900, -900, -900, 900, 900, 900, 900}),
         records},
        {"a triangle number past the table", tree(-8, {0, 0, 0}, 16, 1, {3, 1, 7, -2}), records},
        // Truncated toward zero, -0.5 names triangle 0, which an empty table does not hold.
        {"numbers just below 0 and no whole record", tree(-8, {0, 0, 0}, 16, 1, {2, -0.5, -0.0}), {1, 2}},
    };
    for (const Case& c : cases) {
        const CollisionModel model(c.triangles, float_bytes(c.values));
        // The capture has to exist before the cast, since it is asked afterwards whether a read
        // outside a buffer was reported.
        rt::LogCapture log;
        const kaz::RealArray r = cast(model, c.what, {2, 2, 5, 2, 2, -5});
        // The intact triangle lies across this segment at z = 0, but no tree here leads to a
        // triangle its table holds, so the answer must be the segment's end.
        EXPECT_EQ(r[2], -5) << c.what;
        EXPECT_FALSE(log.contains(rt::LogKind::error, "outside the buffer")) << c.what;
    }
}

TEST(CastRayTest, AgreesWithBruteForceOnSeededSegments) {
    const CollisionData data = seeded_level_data(3, 20, 200, 5, 4);
    ASSERT_TRUE(data.error.empty()) << data.error;
    const CollisionModel model(data);
    const BruteForce brute(data);

    std::mt19937 rng(5);
    // Starts reach 30 units beyond the level's 200 on either side, so some segments begin outside
    // it.
    std::uniform_real_distribution<double> coord(-30, 230), height(-10, 50), len(1, 150);
    int hits = 0;
    for (int n = 0; n < 600; ++n) {
        const double s[3] = {coord(rng), coord(rng), height(rng)};
        // Half of the segments are short moves, half cross much of the level.
        const double l = n % 2 ? len(rng) : len(rng) / 20;
        std::normal_distribution<double> g;
        // Three normal draws divided by their length give directions spread evenly over the
        // sphere; uniform draws would favour the corners of a cube.
        double d[3] = {g(rng), g(rng), g(rng)};
        const double dl = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        const std::array<double, 6> seg = {
            s[0], s[1], s[2], s[0] + d[0] / dl * l, s[1] + d[1] / dl * l, s[2] + d[2] / dl * l};
        const std::string what = "segment " + std::to_string(n);
        const kaz::RealArray got = cast(model, what, seg);
        const kaz::RealArray want = brute.cast(seg[0], seg[1], seg[2], seg[3], seg[4], seg[5]);
        for (int k = 0; k < 3; ++k) {
            ASSERT_NEAR(got[k], want[k], 1e-9)
                << what << ": " << describe(got) << " instead of " << describe(want);
        }
        // The point may differ by rounding, but the normal is compared without tolerance, which
        // also catches a hit on a differently facing triangle at the same point.
        for (int k = 3; k < 6; ++k) ASSERT_EQ(got[k], want[k]) << what;
        // A hit is recognised by a z other than the end's, so one at the end's own height goes
        // uncounted and the total is a lower bound.
        if (std::fabs(got[2] - seg[5]) > 1e-9) ++hits;
    }
    EXPECT_GT(hits, 50) << "the sample should hit the level often";
}

}  // namespace
}  // namespace kaz_test
