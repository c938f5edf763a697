/*
 * Checks which leaf list a point is given, on small region trees written by hand as flat lists of
 * numbers. A tree starts with 8 header values, the first naming the root: a positive value is the
 * index of a block of eight children, a negative one the negated index of a leaf, and a leaf is a
 * count followed by its triangle numbers. Most tests go through one helper that asks the value
 * list and the buffer form and compares them. The last test instead takes a tree from the builder
 * and compares its leaves with distances measured to every triangle.
 */
#include <kaz/collision/region_lookup.h>

#include <gtest/gtest.h>

#include <algorithm>

#include <kaz/collision/triangle_nearest_point.h>

#include <kaz/runtime/buffer.h>
#include <kaz/runtime/report.h>
#include "tests/collision/collision_fixture.h"

namespace kaz_test {
namespace {

// Runs a lookup on both forms of the same values and checks that they agree.
std::vector<double> lookup(const std::vector<double>& values, double x, double y, double z) {
    const std::vector<double> list = kaz__collision_get_region(values, x, y, z);
    // The buffer holds 4-byte floats, so indices and triangle numbers in a test tree must be exact
    // in a float or the two forms could differ.
    const rt::Buffer buffer = rt::buffer_create_from_bytes(float_bytes(values), rt::buffer_fixed);
    const std::vector<double> fromBuffer = kaz__collision_get_region_buffer(buffer, x, y, z);
    rt::buffer_delete(buffer);
    EXPECT_EQ(list, fromBuffer) << "at (" << x << ", " << y << ", " << z << ")";
    return list;
}

// A root block at 8, edge 16; octant o is a leaf list [1, o] (octant 1 also lists 100).
std::vector<double> octant_tree() {
    std::vector<double> body(8);
    // Leaves start at 16, after the header and the block. Each takes two values except octant 1's,
    // which takes three, so the leaves after it move up by one: octant 1 is at 18, octant 2 at 16
    // + 4 + 1 = 21.
    for (int o = 0; o < 8; ++o) body[o] = -(16 + 2 * o + (o > 1 ? 1 : 0));
    for (int o = 0; o < 8; ++o) {
        if (o == 1) {
            body.insert(body.end(), {2, 1, 100});
        } else {
            body.insert(body.end(), {1, static_cast<double>(o)});
        }
    }
    return tree(8, {0, 0, 0}, 16, 101, body);
}

// The root value -8 names the leaf right after the header, so there is no block to choose from and
// even a point far outside the cube gets 7, 2, 9. The count 3 is not part of the result.
TEST(RegionLookupTest, RootLeafServesEveryPoint) {
    const std::vector<double> t = tree(-8, {5, 5, 5}, 16, 10, {3, 7, 2, 9});
    for (const double c : {-100.0, 0.0, 8.0, 15.9, 1e9}) {
        EXPECT_EQ(lookup(t, c, c, c), (std::vector<double>{7, 2, 9})) << c;
    }
}

TEST(RegionLookupTest, OctantsFollowTheUpperHalfRule) {
    const std::vector<double> t = octant_tree();
    struct Case {
        double x, y, z;
        std::vector<double> leaf;
    };
    // The octant number adds 1 for upper x, 2 for upper y and 4 for upper z, so (0, 0, 12) falls
    // in 4. A point 1e-11 below the plane at 8 still counts as upper, one 1e-9 below does not.
    // Points outside the cube go by the same comparisons.
    const std::vector<Case> cases = {
        {0, 0, 0, {0}},
        {8, 0, 0, {1, 100}},  // on the plane: upper half
        {8 - 1e-11, 0, 0, {1, 100}},
        {8 - 1e-9, 0, 0, {0}},
        {0, 9, 0, {2}},
        {9, 9, 9, {7}},
        {-5, -5, -5, {0}},
        {100, 100, 100, {7}},
        {0, 0, 12, {4}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lookup(t, c.x, c.y, c.z), c.leaf) << c.x << ", " << c.y << ", " << c.z;
}

TEST(RegionLookupTest, EmptyLeafIsTheEmptyResult) {
    EXPECT_TRUE(lookup(tree(-8, {0, 0, 0}, 16, 0, {0}), 1, 1, 1).empty());
}

TEST(RegionLookupTest, BufferLeavesThePositionAfterTheLeafList) {
    const std::vector<double> t = tree(-8, {0, 0, 0}, 16, 10, {3, 7, 2, 9});
    const rt::Buffer buffer = rt::buffer_create_from_bytes(float_bytes(t), rt::buffer_fixed);
    kaz__collision_get_region_buffer(buffer, 1, 1, 1);
    // 32 bytes of header, 4 for the count and 12 for three triangle numbers: the position ends at
    // 48.
    EXPECT_EQ(rt::buffer_tell(buffer), 4 * 8 + 4 + 4 * 3);
    rt::buffer_delete(buffer);
}

TEST(RegionLookupTest, DamagedTreesGiveTheEmptyResultWithoutReadingOutside) {
    struct Case {
        const char* what;
        std::vector<double> values;
    };
    // The block that names itself would be walked forever without a bound on the descent; the
    // others point, or run, past the values there are.
    const std::vector<Case> cases = {
        {"a root block past the end", tree(1000, {0, 0, 0}, 16, 0, {})},
        {"a block that names itself", tree(8, {0, 0, 0}, 16, 0, {8, 8, 8, 8, 8, 8, 8, 8})},
        {"a leaf past the end", tree(-500, {0, 0, 0}, 16, 0, {})},
        {"a root value that is not a number", tree(std::nan(""), {0, 0, 0}, 16, 0, {})},
        {"a header cut short", {-8, 0, 0, 0, 16}},
        {"a block that runs past the end", tree(8, {0, 0, 0}, 16, 0, {-8, -8})},
    };
    for (const Case& c : cases) {
        rt::LogCapture log;
        EXPECT_TRUE(lookup(c.values, 1, 1, 1).empty()) << c.what;
        EXPECT_FALSE(log.contains(rt::LogKind::error, rt::kReadOutsideBuffer)) << c.what;
    }
}

// The count claims 1e9 triangles but two values follow, so both forms return just those two.
TEST(RegionLookupTest, LeafCountIsCutToTheValuesThatFollow) {
    const std::vector<double> t = tree(-8, {0, 0, 0}, 16, 3, {1e9, 4, 5});
    rt::LogCapture log;
    EXPECT_EQ(lookup(t, 0, 0, 0), (std::vector<double>{4, 5}));
    EXPECT_FALSE(log.contains(rt::LogKind::error, rt::kReadOutsideBuffer));
}

TEST(NearestRegionTest, EmptyLeafRedirectsOnce) {
    // Octant 0: the leaf [2, 3, 7] at 16. Octant 1: the empty leaf at 19 naming the leaf [2, 5, 9] at
    // 21. The others: the empty leaf at 24 naming the empty leaf at 26.
    const std::vector<double> t = tree(
        8, {0, 0, 0}, 16, 10, {-16, -19, -24, -24, -24, -24, -24, -24, 2, 3, 7, 0, 21, 2, 5, 9, 0, 26, 0});
    EXPECT_EQ(kaz__collision_get_nearest_region(t, 1, 1, 1), (std::vector<double>{3, 7}));
    EXPECT_EQ(kaz__collision_get_nearest_region(t, 9, 1, 1), (std::vector<double>{5, 9}));
    // Octant 2 goes from the empty leaf at 24 to the one at 26, which is empty too, and the result
    // stays empty.
    EXPECT_TRUE(kaz__collision_get_nearest_region(t, 1, 9, 1).empty());
}

// The builder's promise, checked by brute force: the leaf that holds a point lists every triangle
// within the padding of that point.
TEST(RegionTreeBuilderTest, LeafListsEveryTriangleWithinThePadding) {
    const double padding = 8;
    const CollisionData data = seeded_level_data(7, 24, 240, 5, 6, padding);
    ASSERT_TRUE(data.error.empty()) << data.error;
    const BruteForce brute(data);
    const CollisionModel model(data);
    model.optimize();
    const std::vector<double> values = *model.record().colRegionList;

    std::mt19937 rng(11);
    std::uniform_real_distribution<double> coord(-10, 250), height(-5, 40);
    int checked = 0;
    for (int n = 0; n < 400; ++n) {
        const double p[3] = {coord(rng), coord(rng), height(rng)};
        // The lookup takes positions relative to the tree's origin.
        const double rel[3] = {p[0] - brute.origin[0], p[1] - brute.origin[1], p[2] - brute.origin[2]};
        const std::vector<double> leaf = lookup(values, rel[0], rel[1], rel[2]);
        for (std::size_t t = 0; t < brute.triangles.size(); ++t) {
            const TriangleNearestPoint near =
                kaz__collision_triangle_nearest_point(kaz::Reals(rel, 3), brute.triangles[t]);
            // Distances within 1e-6 of the padding are left out, since rounding could put them on
            // either side. Only missing triangles fail the test; a leaf may list more than it
            // must.
            if (near.offset[3] > padding - 1e-6) continue;
            ++checked;
            EXPECT_NE(std::find(leaf.begin(), leaf.end(), static_cast<double>(t)), leaf.end())
                << "triangle " << t << " lies " << near.offset[3] << " from point " << n << " (" << p[0]
                << ", " << p[1] << ", " << p[2] << ") but its leaf does not list it";
        }
    }
    EXPECT_GT(checked, 100) << "the sample should meet many triangles";
}

}  // namespace
}  // namespace kaz_test
