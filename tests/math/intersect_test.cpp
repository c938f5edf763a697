/*
 * Checks segments against planes and triangles, and rays against a sphere, where an empty optional
 * means a miss. Tables fix the edge cases: ends, tolerances, grazes, zero lengths and reversed
 * normals. Plane and triangle treat the ends of a segment differently, and one test pins that
 * difference. The last test uses the plane's hit point and a barycentric inside test to judge the
 * triangle function on random input.
 */
#include <kaz/math/intersect.h>

#include <gtest/gtest.h>

#include <optional>

#include <kaz/runtime/report.h>
#include "tests/math/reals.h"

namespace {

using kaz::RealArray;
using kaz_test::RealsEq;
using kaz_test::RealsNear;

using Hit = std::optional<RealArray>;

::testing::AssertionResult HitsAt(const Hit& hit, const Hit& expected) {
    // Two misses agree. The next two checks deal with a single empty side, so both optionals hold
    // a value when they are dereferenced at the end.
    if (!hit && !expected) return ::testing::AssertionSuccess();
    if (!hit) return ::testing::AssertionFailure() << "missed, expected " << kaz_test::describe(*expected);
    if (!expected)
        return ::testing::AssertionFailure() << "hit " << kaz_test::describe(*hit) << ", expected a miss";
    return RealsNear(*hit, *expected, 1e-12);
}

// S and E are the segment's ends, P a point of the plane and n its normal. In the first row z runs
// from -1 to 1 and meets z = 0 at t = 0.5; P lies at (5, 5, 0), away from the hit, because it only
// places the plane. For the tolerance, a start at z = 0.9e-10 with the end at 1 gives t of about
// -0.9e-10, which still counts.
TEST(LinePlane, Table) {
    struct Case {
        RealArray S, E, P, n;
        Hit expected;
    } const cases[] = {
        {{0, 0, -1}, {0, 0, 1}, {5, 5, 0}, {0, 0, 1}, RealArray{0, 0, 0}},
        {{0, 0, -1}, {0, 0, 1}, {5, 5, 0}, {0, 0, -7}, RealArray{0, 0, 0}},  // either sense, any length
        {{1, 2, -1}, {1, 2, 0}, {0, 0, 0}, {0, 0, 1}, RealArray{1, 2, 0}},   // the end belongs to it
        {{1, 2, 0}, {1, 2, 5}, {0, 0, 0}, {0, 0, 1}, RealArray{1, 2, 0}},    // so does the start
        {{0, 0, 1}, {0, 0, 2}, {0, 0, 0}, {0, 0, 1}, std::nullopt},          // does not reach
        {{0, 0, 0}, {1, 1, 0}, {0, 0, 0}, {0, 0, 1}, std::nullopt},          // lies in the plane
        {{0, 0, -1}, {0, 0, -1}, {0, 0, 0}, {0, 0, 1}, std::nullopt},        // zero length
        {{0, 0, -1}, {0, 0, 1}, {0, 0, 0}, {0, 0, 0}, std::nullopt},         // zero normal
        // t just inside -1e-10 and 1 + 1e-10 still hits; beyond that it does not.
        {{0, 0, 0.9e-10}, {0, 0, 1}, {0, 0, 0}, {0, 0, 1}, RealArray{0, 0, 0}},
        {{0, 0, -1}, {0, 0, -0.9e-10}, {0, 0, 0}, {0, 0, 1}, RealArray{0, 0, 0}},
        {{0, 0, 1.1e-10}, {0, 0, 1}, {0, 0, 0}, {0, 0, 1}, std::nullopt},
        {{0, 0, -1}, {0, 0, -1.1e-10}, {0, 0, 0}, {0, 0, 1}, std::nullopt},
        // Longer arrays are read in entries 0-2 only.
        {{0, 0, -1, 9}, {0, 0, 1, 9}, {5, 5, 0, 9}, {0, 0, 1, 9}, RealArray{0, 0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(HitsAt(kaz_line_plane_intersection(c.S, c.E, c.P, c.n), c.expected))
            << kaz_test::describe(c.S) << " " << kaz_test::describe(c.E);
    }
}

// The sphere has its centre at (0, 0, 10) and radius 2. The direction is not normalised: with (0,
// 0, 2) the projection is 10 * 2 = 20 and the half chord squared 4 - 100 + 400 = 304, which
// explains the expected value. With 0.5 the same sum is 4 - 100 + 25 = -71, hence a miss although
// the ray points at the sphere.
TEST(LineSphere, Table) {
    struct Case {
        double ox, oy, oz, dx, dy, dz;
        Hit expected;
    } const cases[] = {
        {0, 0, 0, 0, 0, 1, RealArray{0, 0, 8}},                            // entry point
        {0, 0, 10, 0, 0, 1, RealArray{0, 0, 12}},                          // from the centre: exit point
        {0, 0, 0, 0, 0, -1, std::nullopt},                                 // behind
        {0, 0, 8, 0, 0, 1, RealArray{0, 0, 8}},                            // on the surface
        {0, 0, 0, 0, 0, 2, RealArray{0, 0, 2 * (20 - std::sqrt(304.0))}},  // non-unit direction
        {0, 0, 0, 0, 0, 0.5, std::nullopt},                                // judged as a miss
        {2, 0, 0, 0, 0, 1, RealArray{2, 0, 10}},                           // grazing ahead
        {2, 0, 20, 0, 0, 1, std::nullopt},                                 // grazing behind
        {0, 0, 9, 0, 0, 0, RealArray{0, 0, 9}},                            // zero direction inside
        {0, 0, 0, 0, 0, 0, std::nullopt},                                  // zero direction outside
        {5, 0, 0, 0, 0, 1, std::nullopt},                                  // passes beside
    };
    for (const auto& c : cases) {
        // The first four arguments are the sphere, the same for each row; only the ray's origin
        // and direction change.
        EXPECT_TRUE(HitsAt(kaz_line_sphere_intersection2(0, 0, 10, 2, c.ox, c.oy, c.oz, c.dx, c.dy, c.dz),
                           c.expected))
            << c.ox << " " << c.oy << " " << c.oz << " / " << c.dx << " " << c.dy << " " << c.dz;
    }
}

TEST(LineSphere, AGrazeJustBelowZeroIsNotAnError) {
    // The half chord squared comes out near -4e-11: within the tolerance, so the ray grazes.
    rt::LogCapture log;
    // 4 - x * x is then about -4e-11, a negative number under the root. It has to count as 0 and
    // leave the log empty.
    const double x = 2 + 1e-11;
    const Hit hit = kaz_line_sphere_intersection2(0, 0, 10, 2, x, 0, 0, 0, 0, 1);
    // Stops the test on a miss, because the next line dereferences the hit.
    ASSERT_TRUE(hit.has_value());
    // With a half chord of 0, entry and exit fall together beside the centre, at z = 10.
    EXPECT_TRUE(RealsNear(*hit, {x, 0, 10}, 1e-12));
    EXPECT_TRUE(log.entries().empty());
}

TEST(LineTriangle, Table) {
    // A triangle is twelve numbers: three vertices, then the normal. Here the normal follows the
    // vertex order, as (1, 0, 0) x (0, 1, 0) = (0, 0, 1).
    const RealArray up{0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
    // The same vertices with the normal against their order. Such a triangle is missed from both
    // sides, so the vertex order and the normal have to agree.
    const RealArray down{0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, -1};
    struct Case {
        RealArray tri, S, E;
        Hit expected;
    } const cases[] = {
        {up, {0.25, 0.25, -1}, {0.25, 0.25, 1}, RealArray{0.25, 0.25, 0}},
        {up, {0.25, 0.25, 1}, {0.25, 0.25, -1}, RealArray{0.25, 0.25, 0}},  // from behind as well
        {up, {0.5, 0.5, -1}, {0.5, 0.5, 1}, RealArray{0.5, 0.5, 0}},        // on the edge v1 v2
        {up, {0, 0, -1}, {0, 0, 1}, RealArray{0, 0, 0}},                    // on a vertex
        {up, {1, 1, -1}, {1, 1, 1}, std::nullopt},                          // outside
        {up, {0.25, 0.25, -1}, {0.25, 0.25, 0}, std::nullopt},              // ends on the plane
        {up, {0.25, 0.25, 0}, {0.25, 0.25, 1}, std::nullopt},               // starts on it
        {up, {0, 0, 0}, {1, 1, 0}, std::nullopt},                           // lies in it
        {up, {0.2, 0.2, 0.5}, {0.2, 0.2, 0.5}, std::nullopt},               // zero length
        {down, {0.25, 0.25, -1}, {0.25, 0.25, 1}, std::nullopt},            // reversed normal: never
        {down, {0.25, 0.25, 1}, {0.25, 0.25, -1}, std::nullopt},
        {{0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 7, 7},
         {0.25, 0.25, -1, 9},
         {0.25, 0.25, 1, 9},
         RealArray{0.25, 0.25, 0}},
    };
    for (const auto& c : cases) {
        // The message ends with the normal's z, which tells rows of the two triangles apart, as
        // they share the same segments.
        EXPECT_TRUE(HitsAt(kaz_line_triangle_intersection(c.S, c.E, c.tri), c.expected))
            << kaz_test::describe(c.S) << " " << kaz_test::describe(c.E) << " n " << c.tri[11];
    }
}

// The segment ends exactly on the plane, at t = 1. The plane function counts the ends and the
// triangle function does not, so one cannot simply replace the other.
TEST(LineTriangle, PlaneAndTriangleDisagreeOnlyAtTheEnds) {
    const RealArray tri{0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
    const RealArray S{0.25, 0.25, -1}, E{0.25, 0.25, 0};
    EXPECT_TRUE(kaz_line_plane_intersection(S, E, RealArray{0, 0, 0}, RealArray{0, 0, 1}).has_value());
    EXPECT_FALSE(kaz_line_triangle_intersection(S, E, tri).has_value());
}

TEST(LineTriangle, AgreesWithPlaneAndBarycentricInsideTest) {
    kaz_test::Random random;
    for (int i = 0; i < 300; ++i) {
        const RealArray v0 = random.vector(), v1 = random.vector(), v2 = random.vector();
        const RealArray e0{v1[0] - v0[0], v1[1] - v0[1], v1[2] - v0[2]};
        const RealArray e1{v2[0] - v0[0], v2[1] - v0[1], v2[2] - v0[2]};
        // The cross product of the edges in vertex order. With the opposite sign the triangle
        // function would miss each time and the comparison below would fail.
        const RealArray n{e0[1] * e1[2] - e0[2] * e1[1], e0[2] * e1[0] - e0[0] * e1[2],
                          e0[0] * e1[1] - e0[1] * e1[0]};
        const RealArray tri{v0[0], v0[1], v0[2], v1[0], v1[1], v1[2], v2[0], v2[1], v2[2], n[0], n[1], n[2]};
        const RealArray S = random.vector(), E = random.vector();
        const Hit hit = kaz_line_triangle_intersection(S, E, tri);
        const Hit onPlane = kaz_line_plane_intersection(S, E, v0, n);
        // A segment that does not reach the plane cannot hit the triangle. Skipping the rest also
        // keeps the empty optional from being dereferenced.
        if (!onPlane) {
            EXPECT_FALSE(hit.has_value());
            continue;
        }
        // Barycentric coordinates of the plane point, away from the edges where rounding decides.
        const RealArray& p = *onPlane;
        const RealArray w{p[0] - v0[0], p[1] - v0[1], p[2] - v0[2]};
        const auto dot = [](const RealArray& a, const RealArray& b) {
            return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
        };
        // Dot products of the two edges and of w, the plane point seen from v0. They form the two
        // equations that b1 and b2 solve.
        const double d00 = dot(e0, e0), d01 = dot(e0, e1), d11 = dot(e1, e1), d20 = dot(w, e0),
                     d21 = dot(w, e1);
        const double den = d00 * d11 - d01 * d01;
        // Solves w = b1 * e0 + b2 * e1. den equals the squared length of n, so it would be 0 only
        // for a triangle without area. At v0 w is zero, so b1 and b2 are 0 and b0 is 1.
        const double b1 = (d11 * d20 - d01 * d21) / den, b2 = (d00 * d21 - d01 * d20) / den, b0 = 1 - b1 - b2;
        const double margin = 1e-6;
        // Three weights above the margin put the point clearly inside, and one below -margin puts
        // it clearly outside. A point within 1e-6 of an edge is left unjudged, as rounding may
        // decide it either way.
        if (b0 > margin && b1 > margin && b2 > margin) {
            ASSERT_TRUE(hit.has_value()) << i;
            EXPECT_TRUE(RealsNear(*hit, p, 1e-9));
        } else if (b0 < -margin || b1 < -margin || b2 < -margin) {
            EXPECT_FALSE(hit.has_value()) << i;
        }
    }
}

}  // namespace
