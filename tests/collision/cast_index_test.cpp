// What the unpacked form's index proves about the cells the cast walks: a start found inside a cell
// is taken as inside the child entered for it only where the child's upper ends, as the walk adds them
// up, are the cell's own. An edge whose halves cannot be added exactly breaks that one level down.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <vector>

#include <kaz/collision/cast_index.h>
#include <kaz/collision/collision_view.h>
#include <kaz/runtime/numeric.h>
#include "tests/collision/collision_fixture.h"

namespace kaz_test {
namespace {

constexpr double kNothing = -1e6;  // a leaf list outside the tree: a child the walk reads nothing under

// A chain of blocks from the root, each the child of `octants[i]` of the one before (their other
// children hold nothing), as the index classifies it for a root edge `edge`.
std::unique_ptr<const kaz_collision::CastIndex> chain_index(double edge, const std::vector<int>& octants) {
    std::vector<double> body;
    for (std::size_t level = 0; level <= octants.size(); ++level) {
        for (int o = 0; o < 8; ++o) {
            const bool next = level < octants.size() && o == octants[level];
            body.push_back(next ? 8.0 * static_cast<double>(level + 2) : kNothing);
        }
    }
    // Values no child names, so that the walk's pass bound lets so deep a chain have an index.
    body.resize(body.size() + 2000, 0);
    const std::vector<double> list = tree(8, {0, 0, 0}, edge, 0, body);
    const std::vector<std::array<double, 12>> grid;
    return kaz_collision::build_cast_index(kaz_collision::ListView(grid, list));
}

TEST(CastIndexTest, CornersAreExactOnlyWhereEveryUpperChildEndsWhereItsBlockEnds) {
    // (1/3 has no exact sum of a half and a quarter past its first level.)
    ASSERT_FALSE((1.0 / 3 / 2 + 1.0 / 3 / 8) + 1.0 / 3 / 8 == 1.0 / 3 / 2 + 1.0 / 3 / 4);
    const struct {
        double edge;
        std::vector<int> octants;
        bool exact;
    } cases[] = {
        {64, {1, 0, 7}, true},      {1.0 / 3, {1}, true}, {1.0 / 3, {0, 0}, true},
        {1.0 / 3, {1, 0}, false},   {0.1, {7, 6}, false}, {1.0 / 3, {0, 0, 0, 1, 6}, false},
        {2048, {7, 7, 7, 7}, true},
    };
    for (const auto& c : cases) {
        const auto index = chain_index(c.edge, c.octants);
        ASSERT_NE(index, nullptr) << c.edge;
        EXPECT_EQ(index->cornersExact, c.exact) << c.edge << " at depth " << c.octants.size();
        EXPECT_EQ(index->blocks.size(), c.octants.size() + 1);
    }
}

// The search for the common cell as the walk makes it, level by level: whether it goes down by
// `octants` to the end, and the cell it reaches (corner, edge).
struct Descent {
    bool reaches = true;
    std::array<double, 3> corner = {0, 0, 0};
    double edge = 0;
};
Descent literal_descent(double edge, const std::vector<int>& octants, const double s[3],
                        const kaz_collision::ReachBox& box) {
    Descent d;
    d.edge = edge;
    for (const int octant : octants) {
        const double h = d.edge / 2;
        int found = 0;
        bool within = true;
        for (int k = 0; k < 3; ++k) {
            const double mid = d.corner[k] + h;
            const bool upper = rt::greater(s[k], mid);
            within = within && (upper ? box.lo[k] > mid : box.hi[k] < mid);
            found |= upper ? 1 << k : 0;
        }
        if (!within || found != octant) d.reaches = false;
        for (int k = 0; k < 3; ++k) {
            if (octant & (1 << k)) d.corner[k] = d.corner[k] + h;
        }
        d.edge = h;
    }
    return d;
}

// Starts and reach boxes at and about the mid-planes on the way, within a few tolerances, and boxes
// on either side of them or across: the start cell's bounds give the descent's answer.
TEST(CastIndexTest, AStartCellIsPassedThroughExactlyWhenTheDescentGoesThroughIt) {
    std::mt19937 rng(7);
    const double steps[] = {-3, -2, -1.5, -1, -0.5, 0, 0.5, 1, 1.5, 2, 3, -1e5, 1e5};
    int passed = 0, missed = 0;
    for (const double edge : {0x1p-14, 64.0, 2048.0}) {
        for (int chain = 0; chain < 40; ++chain) {
            std::vector<int> octants;
            for (int level = 0; level < kaz_collision::CastIndex::kStartDepth; ++level)
                octants.push_back(static_cast<int>(rng() % 8));
            const auto index = chain_index(edge, octants);
            ASSERT_NE(index, nullptr);
            ASSERT_EQ(index->starts.size(), 1u);
            const kaz_collision::CastIndex::StartCell& cell = index->starts[0];
            // The mid-planes on the way.
            std::vector<std::array<double, 3>> mids;
            double h = edge / 2;
            std::array<double, 3> corner = {0, 0, 0};
            for (const int octant : octants) {
                mids.push_back({corner[0] + h, corner[1] + h, corner[2] + h});
                for (int k = 0; k < 3; ++k) {
                    if (octant & (1 << k)) corner[k] = corner[k] + h;
                }
                h = h / 2;
            }
            for (int n = 0; n < 2000; ++n) {
                double s[3];
                kaz_collision::ReachBox box = kaz_collision::kReachNowhere;
                for (std::size_t k = 0; k < 3; ++k) {
                    const double mid = mids[rng() % mids.size()][k];
                    const auto near = [&](double at) {
                        return at + steps[rng() % std::size(steps)] * rt::kEpsilon;
                    };
                    // Often the start cell's middle and ends (h is half its edge now).
                    s[k] = rng() % 4 ? corner[k] + h : near(mid);
                    box.lo[k] = static_cast<float>(near(rng() % 4 ? corner[k] : mid));
                    box.hi[k] = static_cast<float>(near(rng() % 4 ? corner[k] + 2 * h : mid));
                    // A float step either way, where the mid-plane is one.
                    if (rng() % 4 == 0) box.lo[k] = std::nextafter(box.lo[k], rng() % 2 ? 1e9f : -1e9f);
                    if (rng() % 4 == 0) box.hi[k] = std::nextafter(box.hi[k], rng() % 2 ? 1e9f : -1e9f);
                }
                const Descent want = literal_descent(edge, octants, s, box);
                ASSERT_EQ(kaz_collision::descent_passes(cell, s, box), want.reaches)
                    << "edge " << edge << " chain " << chain << " case " << n;
                (want.reaches ? passed : missed)++;
                if (n == 0) {
                    for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(cell.corner[k], want.corner[k]);
                    EXPECT_EQ(cell.edge, want.edge);
                    EXPECT_EQ(cell.octant, octants.back());
                    EXPECT_EQ(cell.here, static_cast<std::int32_t>(octants.size()));
                    EXPECT_EQ(cell.node, 8.0 * static_cast<double>(octants.size() + 1));
                }
            }
        }
    }
    // Both answers came up often.
    EXPECT_GT(passed, 500);
    EXPECT_GT(missed, 1000);
}

}  // namespace
}  // namespace kaz_test
