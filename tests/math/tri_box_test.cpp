/*
 * Checks kaz_tri_box_intersection, which takes a box as centre and half sizes and a triangle as
 * nine reals, and returns 1 for an overlap and 0 for none. A table covers touching, degenerate and
 * near-miss cases. Random triangles are then held against two one-sided checks: a sampled point
 * inside the box proves an overlap, and separated bounding boxes prove a miss. Where neither
 * applies, the test still demands the same answer for other vertex orders.
 */
#include <kaz/math/tri_box.h>

#include <gtest/gtest.h>

#include <array>

#include "tests/math/reals.h"

namespace {

using kaz::RealArray;

// A cube about the origin, so the table rows can be read against the faces at -half and half.
double overlap(const RealArray& tri, double half = 1) {
    return kaz_tri_box_intersection(0, 0, 0, half, half, half, tri);
}

RealArray shifted(RealArray tri, int axis, double by) {
    // Vertices are stored as x, y, z triples, so axis 2 moves entries 2, 5 and 8. The array is
    // taken by value, which leaves the caller's triangle usable for the next row.
    for (int i = axis; i < 9; i += 3) tri[i] += by;
    return tri;
}

TEST(TriBox, Table) {
    // Touching counts as an overlap, with a small allowance: a gap of 1e-11 still gives 1, a gap
    // of 1e-6 gives 0.
    const RealArray onFaceX{1, 0, 0, 3, 0, 0, 3, 1, 0};
    const RealArray inFaceZ{-0.5, -0.5, 1, 0.5, -0.5, 1, 0, 0.5, 1};
    // This triangle lies in the plane x + y + z = 2. The corner of the box with half size 0.5
    // reaches a sum of 1.5, so the plane misses it although the bounding boxes overlap; with half
    // size 1 the corner reaches 3.
    const RealArray diagonal{2, 0, 0, 0, 2, 0, 0, 0, 2};
    struct Case {
        const char* name;
        RealArray tri;
        // Half sizes of 0 shrink the box to a point. Triangles may also collapse to a line or a
        // point, and entries after the ninth are ignored.
        double half, expected;
    } const cases[] = {
        {"inside", {0.1, 0.1, 0.1, 0.5, 0.2, 0.3, -0.4, 0.6, 0}, 1, 1},
        {"surrounds the centre", {-10, -10, 0, 10, -10, 0, 0, 10, 0}, 1, 1},
        {"vertex on a face", onFaceX, 1, 1},
        {"1e-11 off a face", shifted(onFaceX, 0, 1e-11), 1, 1},
        {"1e-6 off a face", shifted(onFaceX, 0, 1e-6), 1, 0},
        {"in a face's plane", inFaceZ, 1, 1},
        {"1e-11 above a face", shifted(inFaceZ, 2, 1e-11), 1, 1},
        {"1e-6 above a face", shifted(inFaceZ, 2, 1e-6), 1, 0},
        {"plane beyond the corner", diagonal, 0.5, 0},
        {"plane through the box", diagonal, 1, 1},
        {"far away", {5, 5, 5, 6, 5, 5, 5, 6, 5}, 1, 0},
        {"a point inside", {0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5}, 1, 1},
        {"a point outside", {1.5, 0.5, 0.5, 1.5, 0.5, 0.5, 1.5, 0.5, 0.5}, 1, 0},
        {"a line through", {-3, -3, -3, 1, 1, 1, 3, 3, 3}, 1, 1},
        {"a line beside", {-3, 2, 0, 0, 5, 0, 3, 8, 0}, 1, 0},
        {"point box on the triangle", {-1, -1, 0, 1, -1, 0, 0, 1, 0}, 0, 1},
        {"point box beside it", {1, 1, 0, 3, 1, 0, 1, 3, 0}, 0, 0},
        {"collision triangle with its normal", {0.1, 0.1, 0.1, 0.5, 0.2, 0.3, -0.4, 0.6, 0, 9, 9, 9}, 1, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(overlap(c.tri, c.half), c.expected) << c.name;
}

// Points of the triangle that lie in the box prove an overlap; a brute-force check of one direction.
bool sampled_point_inside(const RealArray& tri, const std::array<double, 3>& centre, double half) {
    const int steps = 24;
    for (int i = 0; i <= steps; ++i) {
        // Keeping i + j within steps keeps all three weights from going below 0 beyond rounding,
        // so the 325 samples lie on the triangle. For example, i = 6 and j = 12 give weights 0.25,
        // 0.5 and 0.25.
        for (int j = 0; i + j <= steps; ++j) {
            const double a = double(i) / steps, b = double(j) / steps, c = 1 - a - b;
            bool inside = true;
            for (int k = 0; k < 3; ++k) {
                const double p = a * tri[k] + b * tri[3 + k] + c * tri[6 + k];
                inside = inside && std::fabs(p - centre[k]) <= half;
            }
            if (inside) return true;
        }
    }
    // False proves nothing: a small overlap can fall between the samples. Callers may draw
    // conclusions from true alone.
    return false;
}

TEST(TriBox, RandomTrianglesAgreeWithSamplingAndIgnoreVertexOrder) {
    kaz_test::Random random;
    int overlaps = 0;
    for (int i = 0; i < 2000; ++i) {
        RealArray tri(9);
        for (double& e : tri) e = random.uniform(-3, 3);
        const std::array<double, 3> centre{random.uniform(-1, 1), random.uniform(-1, 1),
                                           random.uniform(-1, 1)};
        const double half = random.uniform(0.1, 1.5);
        const double result =
            kaz_tri_box_intersection(centre[0], centre[1], centre[2], half, half, half, tri);
        if (sampled_point_inside(tri, centre, half)) {
            EXPECT_EQ(result, 1) << i;
        }
        // The triangle's bounding box missing the box means no overlap.
        for (int k = 0; k < 3; ++k) {
            const double lo = std::min({tri[k], tri[3 + k], tri[6 + k]}),
                         hi = std::max({tri[k], tri[3 + k], tri[6 + k]});
            // The margin of 1e-9 skips near-touching cases, since gaps as small as 1e-11 are
            // reported as overlaps.
            if (lo > centre[k] + half + 1e-9 || hi < centre[k] - half - 1e-9) {
                EXPECT_EQ(result, 0) << i;
            }
        }
        // Reversing the vertices flips the winding and with it the direction of the normal;
        // rotating them keeps the winding and changes the first vertex. Neither may change the
        // answer.
        const RealArray reversed{tri[6], tri[7], tri[8], tri[3], tri[4], tri[5], tri[0], tri[1], tri[2]};
        const RealArray rotated{tri[3], tri[4], tri[5], tri[6], tri[7], tri[8], tri[0], tri[1], tri[2]};
        EXPECT_EQ(kaz_tri_box_intersection(centre[0], centre[1], centre[2], half, half, half, reversed),
                  result)
            << i;
        EXPECT_EQ(kaz_tri_box_intersection(centre[0], centre[1], centre[2], half, half, half, rotated),
                  result)
            << i;
        overlaps += result == 1;
    }
    // The set exercises both outcomes.
    EXPECT_GT(overlaps, 200);
    EXPECT_LT(overlaps, 1800);
}

}  // namespace
