// What the unpacked form's index proves about the cells the cast walks: a start found inside a cell
// is taken as inside the child entered for it only where the child's upper ends, as the walk adds them
// up, are the cell's own. An edge whose halves cannot be added exactly breaks that one level down.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "collision/cast_index.h"
#include "collision/collision_view.h"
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

}  // namespace
}  // namespace kaz_test
