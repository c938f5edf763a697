// The reach boxes that let the cast pass over triangles (kaz/collision/cast_reach.h) against the test
// they stand for: every point the segment-triangle test accepts lies in the triangle's box (with the
// bare proven margins, generosity 1), and no segment whose test accepts is ever rejected. Seeded
// triangles of every awkward kind: slivers, stored normals that do not match the vertices (tilted a
// little or a lot, scaled down so far that the edge tolerance reaches far out, scaled up), tiny and
// huge coordinates, far from the origin; segments aimed at the triangle, just outside its edges,
// ending on and near the box's faces, and long ones from far away.
#include <kaz/collision/data/cast_reach.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <string>

#include <kaz/collision/segment_triangle.h>

namespace kaz_test {
namespace {

using kaz_collision::ReachBox;
using kaz_collision::SegmentReach;
using kaz_collision::triangle_reach;
using Vec = std::array<double, 3>;
using Triangle = std::array<double, 12>;

Vec sub(const Vec& a, const Vec& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
Vec cross(const Vec& a, const Vec& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double length(const Vec& a) {
    return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
}
Vec scaled(const Vec& a, double f) {
    return {a[0] * f, a[1] * f, a[2] * f};
}

// How a triangle of the table is made: its size and distance from the origin, how thin it is, and
// how its stored normal departs from the vertices' (a tilt in radians, then a scale).
struct TriangleKind {
    const char* what;
    double size, offset;
    double sliver;  // 0 for a plain triangle; else how far C lies off the line A-B, relative to size
    double tilt, normalScale;
    bool flipped;
    bool floats;   // values rounded to single precision, as the buffer form stores them
    bool bounded;  // a box smaller than everywhere is expected (segments far off are rejected)
};

const TriangleKind kKinds[] = {
    {"plain", 8, 1000, 0, 0, 1, false, true, true},
    {"plain, in doubles", 8, 1000, 0, 0, 1, false, false, true},
    {"sliver", 8, 500, 1e-6, 0, 1, false, false, true},
    {"needle sliver", 30, 100, 1e-12, 0, 1, false, false, false},
    {"normal tilted a little", 8, 300, 0, 1e-4, 1, false, true, true},
    {"normal tilted a lot", 8, 300, 0, 1.2, 1, false, false, true},
    {"normal nearly edge on", 8, 300, 0, 1.5, 1, false, false, true},
    {"normal scaled down", 8, 200, 0, 0.1, 1e-9, false, false, true},
    {"normal scaled far down", 8, 50, 0, 0, 1e-13, false, false, false},
    {"normal scaled up", 8, 200, 0, 0.3, 1e3, false, false, true},
    {"tiny, near the origin", 1e-7, 1e-6, 0, 0.2, 1, false, false, true},
    {"tiny, far away", 1e-3, 1e6, 0, 0, 1, false, false, true},
    {"huge", 1e7, 1e8, 0, 0.5, 1, false, false, true},
    {"tiny sliver with a tilted normal", 1e-4, 10, 1e-5, 0.7, 1e-3, false, false, false},
    {"flipped normal", 8, 100, 0, 0, 1, true, false, false},
};

Vec random_unit(std::mt19937& rng) {
    std::normal_distribution<double> g;
    Vec v{};
    do v = {g(rng), g(rng), g(rng)};
    while (length(v) < 1e-3);
    return scaled(v, 1 / length(v));
}

// Rotates v by `angle` about a random axis perpendicular to it.
Vec tilted(const Vec& v, double angle, std::mt19937& rng) {
    const Vec side = cross(v, random_unit(rng));
    const Vec w = scaled(side, 1 / length(side));
    const double c = std::cos(angle), s = std::sin(angle);
    return {v[0] * c + w[0] * s, v[1] * c + w[1] * s, v[2] * c + w[2] * s};
}

Triangle make_triangle(const TriangleKind& kind, std::mt19937& rng) {
    std::uniform_real_distribution<double> unit(-1, 1);
    // One draw a statement, so that every compiler makes the same triangles.
    const Vec direction = random_unit(rng);
    const Vec centre = scaled(direction, kind.offset * (0.5 + 0.5 * unit(rng)));
    Vec v[3];
    for (Vec& p : v) {
        for (int k = 0; k < 3; ++k) p[k] = centre[k] + kind.size * unit(rng);
    }
    if (kind.sliver > 0) {
        const double t = 0.5 + 0.6 * unit(rng);
        for (int k = 0; k < 3; ++k)
            v[2][k] = v[0][k] + t * (v[1][k] - v[0][k]) + kind.size * kind.sliver * unit(rng);
    }
    Vec n = cross(sub(v[1], v[0]), sub(v[2], v[0]));
    n = length(n) > 0 ? scaled(n, 1 / length(n)) : Vec{0, 0, 1};
    if (kind.tilt > 0) n = tilted(n, kind.tilt, rng);
    n = scaled(n, kind.normalScale * (kind.flipped ? -1 : 1));
    Triangle t{};
    for (int i = 0; i < 3; ++i) {
        for (int k = 0; k < 3; ++k) t[3 * i + k] = v[i][k];
    }
    for (int k = 0; k < 3; ++k) t[9 + k] = n[k];
    if (kind.floats) {
        for (double& x : t) x = static_cast<float>(x);
    }
    return t;
}

// A point of the triangle's plane (along its stored normal, through A) at barycentric (b1, b2).
Vec plane_point(const Triangle& t, double b1, double b2) {
    const Vec A{t[0], t[1], t[2]}, n{t[9], t[10], t[11]};
    Vec p{};
    for (int k = 0; k < 3; ++k) p[k] = t[k] + b1 * (t[3 + k] - t[k]) + b2 * (t[6 + k] - t[k]);
    const double nn = n[0] * n[0] + n[1] * n[1] + n[2] * n[2];
    if (nn == 0) return p;
    const double off = (n[0] * (p[0] - A[0]) + n[1] * (p[1] - A[1]) + n[2] * (p[2] - A[2])) / nn;
    for (int k = 0; k < 3; ++k) p[k] -= n[k] * off;
    return p;
}

bool inside(const ReachBox& box, const double p[3]) {
    for (int k = 0; k < 3; ++k) {
        if (!(p[k] >= box.lo[k] && p[k] <= box.hi[k])) return false;
    }
    return true;
}

struct Tally {
    long tested = 0, accepted = 0, acceptedOutsideVertices = 0, rejectedByReach = 0;
};

// One segment against one triangle: what the test accepts lies in the bare box and is never
// rejected by either box.
void check_segment(const Triangle& t, const Vec& from, const Vec& to, double magnitude, const ReachBox& bare,
                   const ReachBox& generous, Tally& tally, const std::string& what) {
    const double s[3] = {from[0], from[1], from[2]}, e[3] = {to[0], to[1], to[2]};
    const double d[3] = {e[0] - s[0], e[1] - s[1], e[2] - s[2]};
    SegmentReach reach;
    reach.set(s, e, d, magnitude);
    double p[3];
    const bool hit = kaz_collision::segment_meets_triangle(s, d, t, p);
    ++tally.tested;
    const bool rejectedBare = reach.misses(bare), rejectedGenerous = reach.misses(generous);
    tally.rejectedByReach += rejectedGenerous ? 1 : 0;
    if (!hit) return;
    ++tally.accepted;
    bool outside = false;
    for (int k = 0; k < 3; ++k) {
        const double lo = std::min({t[k], t[3 + k], t[6 + k]}), hi = std::max({t[k], t[3 + k], t[6 + k]});
        outside = outside || p[k] < lo || p[k] > hi;
    }
    tally.acceptedOutsideVertices += outside ? 1 : 0;
    ASSERT_TRUE(inside(bare, p)) << what << ": accepted point outside the proven box";
    ASSERT_FALSE(rejectedBare) << what << ": a segment the test accepts rejected by the bare box";
    ASSERT_FALSE(rejectedGenerous) << what << ": a segment the test accepts rejected";
}

TEST(CastReachTest, EveryPointTheTestAcceptsLiesInTheReachAndIsNeverRejected) {
    std::mt19937 rng(2024);
    std::uniform_real_distribution<double> unit(0, 1), wide(-0.3, 1.3);
    for (const TriangleKind& kind : kKinds) {
        Tally tally;
        for (int n = 0; n < 1500; ++n) {
            const Triangle t = make_triangle(kind, rng);
            double P = 1;
            for (int k = 0; k < 9; ++k) P = std::max(P, std::fabs(t[k]));
            const double magnitude = 64 * P;
            const ReachBox bare = triangle_reach(t.data(), magnitude, 1);
            const ReachBox generous = triangle_reach(t.data(), magnitude);
            const Vec n3{t[9], t[10], t[11]};
            const Vec nHat = length(n3) > 0 ? scaled(n3, 1 / length(n3)) : Vec{0, 0, 1};
            const std::string what = std::string(kind.what) + ", triangle " + std::to_string(n);
            for (int m = 0; m < 40; ++m) {
                Vec target{};
                if (m % 4 == 3) {
                    // Just outside an edge or a vertex, by amounts from nothing to far beyond the
                    // tolerance.
                    const double out = -std::pow(10.0, -16 + 15 * unit(rng));
                    const int edge = m % 3;
                    const double a = unit(rng);
                    const double b1 = edge == 0 ? a : edge == 1 ? out : 1 - a - out;
                    const double b2 = edge == 0 ? out : edge == 1 ? a : a;
                    target = plane_point(t, b1, b2);
                } else {
                    const double b1 = wide(rng), b2 = wide(rng);
                    target = plane_point(t, b1, b2);
                }
                if (m % 8 == 1) {
                    // Well away from the triangle and from its tolerance.
                    const Vec away = random_unit(rng);
                    double far = 4 * kind.size;
                    for (int k = 0; k < 3; ++k) far = std::max(far, 3.0 * (generous.hi[k] - generous.lo[k]));
                    for (int k = 0; k < 3; ++k) target[k] += away[k] * far;
                }
                // Through the target, crossing the plane at an angle, the target at a random place
                // along the segment; a few start far away.
                Vec dir = random_unit(rng);
                if (m % 2 == 0) dir = sub(dir, scaled(nHat, 2));
                const double len = kind.size * (0.1 + 10 * unit(rng)) * (m % 10 == 0 ? 1e3 : 1);
                const double along = unit(rng);
                Vec from{}, to{};
                for (int k = 0; k < 3; ++k) {
                    from[k] = target[k] - dir[k] * len * along;
                    to[k] = target[k] + dir[k] * len * (1 - along);
                }
                check_segment(t, from, to, magnitude, bare, generous, tally, what);
                if (HasFatalFailure()) return;
                // Ending on, just inside and just outside a face of the box.
                if (m % 5 == 0 && std::isfinite(generous.lo[0])) {
                    const int k = static_cast<int>(rng() % 3);
                    Vec end = to;
                    const double face = m % 10 ? generous.lo[k] : generous.hi[k];
                    end[k] = face * (1 + (unit(rng) - 0.5) * 1e-15);
                    check_segment(t, from, end, magnitude, bare, generous, tally, what + ", to a face");
                    if (HasFatalFailure()) return;
                }
            }
        }
        // The table must reach the cases it names: hits on every kind but the flipped one, and hits
        // outside the vertices' box where the stored normal departs from them.
        SCOPED_TRACE(kind.what);
        if (!kind.flipped) {
            EXPECT_GT(tally.accepted, 1000);
        }
        if (kind.tilt >= 0.1 || kind.normalScale < 1e-6) {
            EXPECT_GT(tally.acceptedOutsideVertices, 100);
        }
        if (kind.bounded) {
            EXPECT_GT(tally.rejectedByReach, 1000);
        }
    }
}

// The bound is useful where the data are sound: a plain triangle's box is its vertices' box within a
// hair (it need not hold a vertex that the float normal's plane through A misses by a rounding), so
// the cast passes over nearly everything it does not hit. The hair grows as the triangle thins (the
// edge tolerance reaches further across a thin one), so slivers are left to the table above.
TEST(CastReachTest, ASoundTrianglesReachIsItsVerticesBoxGrownByAHair) {
    std::mt19937 rng(7);
    int plain = 0;
    for (int n = 0; n < 1000; ++n) {
        const Triangle t = make_triangle(kKinds[0], rng);
        const Vec a{t[0], t[1], t[2]}, b{t[3], t[4], t[5]}, c{t[6], t[7], t[8]};
        const double longest = std::max({length(sub(b, a)), length(sub(c, b)), length(sub(a, c))});
        if (length(cross(sub(b, a), sub(c, a))) / longest < 0.1 * longest) continue;  // its least height
        ++plain;
        const ReachBox box = triangle_reach(t.data(), 64 * 2048);
        for (int k = 0; k < 3; ++k) {
            const double lo = std::min({t[k], t[3 + k], t[6 + k]}), hi = std::max({t[k], t[3 + k], t[6 + k]});
            EXPECT_NEAR(box.lo[k], lo, 1e-3);
            EXPECT_NEAR(box.hi[k], hi, 1e-3);
        }
    }
    EXPECT_GT(plain, 800);
}

// The segment's side on its own: every point the test can return for the segment, s + d t rounded
// as the test rounds it for t strictly inside (0, 1), lies in the segment's reach, even where that
// rounding carries it past an end. A box around the point (down to a single float) is never missed.
TEST(CastReachTest, ASegmentsReachHoldsEveryPointTheTestCanReturn) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> unit(0, 1);
    std::normal_distribution<double> g;
    const double magnitude = 1e6;
    for (int n = 0; n < 200000; ++n) {
        const double scale = std::pow(10.0, -3 + 9 * unit(rng));
        double s[3], e[3], d[3];
        for (int k = 0; k < 3; ++k) {
            s[k] = std::clamp(g(rng) * scale, -0.9 * magnitude, 0.9 * magnitude);
            // Some ends a rounding away from the start, some along an axis.
            e[k] = n % 7 == 0   ? std::nextafter(s[k], n % 2 ? 1e9 : -1e9)
                   : n % 5 == k ? s[k]
                                : std::clamp(s[k] + g(rng) * scale, -0.9 * magnitude, 0.9 * magnitude);
            if (n % 3 == 0) {
                s[k] = static_cast<float>(s[k]);
                e[k] = static_cast<float>(e[k]);
            }
            d[k] = e[k] - s[k];
        }
        SegmentReach reach;
        reach.set(s, e, d, magnitude);
        ASSERT_TRUE(reach.active());
        const double ends[] = {1e-10 + 1e-17, 1 - 1e-10 - 1e-16, unit(rng)};
        for (const double t : ends) {
            ReachBox box = kaz_collision::kReachEverywhere;
            for (int k = 0; k < 3; ++k) {
                const double p = s[k] + d[k] * t;
                box.lo[k] = std::nextafter(static_cast<float>(p), -INFINITY);
                box.hi[k] = std::nextafter(static_cast<float>(p), INFINITY);
                if (static_cast<double>(static_cast<float>(p)) == p)
                    box.lo[k] = box.hi[k] = static_cast<float>(p);
            }
            ASSERT_FALSE(reach.misses(box)) << "segment " << n << " at t = " << t;
        }
    }
}

TEST(CastReachTest, TrianglesWithoutABoundAreNeverPassedOver) {
    const double nan = std::nan(""), inf = INFINITY;
    const struct {
        const char* what;
        Triangle t;
    } cases[] = {
        {"a vertex not a number", {nan, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}},
        {"an infinite vertex", {0, 0, 0, inf, 0, 0, 0, 1, 0, 0, 0, 1}},
        {"a normal not a number", {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, nan, 1}},
        {"a zero normal", {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0}},
        {"a normal seeing the triangle wound clockwise", {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, -1}},
        {"a normal lying in the triangle's plane", {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0, 0}},
        {"all vertices on one point", {2, 2, 2, 2, 2, 2, 2, 2, 2, 0, 0, 1}},
        {"vertices on a line", {0, 0, 0, 1, 1, 1, 2, 2, 2, 0, 0, 1}},
        {"coordinates beyond the bound's reach", {1e31, 0, 0, 1e31, 1, 0, 1e31, 0, 1, 1, 0, 0}},
    };
    for (const auto& c : cases) {
        const ReachBox box = triangle_reach(c.t.data(), 1e6);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(box.lo[k], -INFINITY) << c.what;
            EXPECT_EQ(box.hi[k], INFINITY) << c.what;
        }
    }
}

// A segment that is not finite, or lies beyond the magnitude the boxes were made for, rejects
// nothing; the empty box rejects every active segment.
TEST(CastReachTest, ASegmentBeyondTheBoundRejectsNothing) {
    const Triangle t = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
    const ReachBox box = triangle_reach(t.data(), 100);
    const struct {
        const char* what;
        Vec s, e;
        bool active;
    } cases[] = {
        {"within the bound, far off", {50, 50, 50}, {60, 50, 50}, true},
        {"starting beyond the bound", {150, 50, 50}, {60, 50, 50}, false},
        {"ending beyond the bound", {50, 50, 50}, {60, -101, 50}, false},
        {"not a number", {50, std::nan(""), 50}, {60, 50, 50}, false},
        {"infinite", {50, 50, 50}, {60, 50, INFINITY}, false},
    };
    for (const auto& c : cases) {
        const double d[3] = {c.e[0] - c.s[0], c.e[1] - c.s[1], c.e[2] - c.s[2]};
        SegmentReach reach;
        reach.set(c.s.data(), c.e.data(), d, 100);
        EXPECT_EQ(reach.active(), c.active) << c.what;
        EXPECT_EQ(reach.misses(box), c.active) << c.what;
        EXPECT_EQ(reach.misses(kaz_collision::kReachNowhere), c.active) << c.what;
        EXPECT_FALSE(reach.misses(kaz_collision::kReachEverywhere)) << c.what;
    }
}

}  // namespace
}  // namespace kaz_test
