#pragma once
// Internal: what the segment cast precomputes about a model's unpacked collision data (the grid and
// list kaz_collision_optimize makes) so that it can pass over what cannot stop it. A mirror of the region
// tree as the cast's walk reads it (each child value already classified as a block, a leaf list or nothing,
// exactly as the walk classifies it), and the reach box (collision/cast_reach.h) of every triangle, every
// leaf and every block. The walk keeps its order and arithmetic; it only leaves out leaves and subtrees whose
// reach the segment misses, and empty cells, which would have given no hit.
//
// Leaving a subtree out also leaves out the passes it would have taken. That changes nothing only
// while no walk comes near the pass limit (kaz_cast_ray_pass_limit), so an index is made only for
// trees whose every walk is proven to stay below it: each node entry descends at most four times, so
// a node of height h is entered at most (4^(h+1) - 1) / 3 times in a walk of its subtree, two passes
// each. Damaged trees (a block reached twice, deeper than kMaxRegionDepth) get no index.
//
// The buffer form's index is made the same way from the buffers' bytes (collision/cast_index_store.h
// says when it serves). Its walk must also leave the read positions where the plain walk's last reads
// leave them, so its index keeps each leaf's place and size in the tree, and its empty leaves are
// leaves (their count is read) instead of kEmptyLeaf.
#include <cstdint>
#include <memory>
#include <vector>

#include "collision/cast_reach.h"
#include "collision/collision_view.h"

namespace kaz_collision {

struct CastIndex {
    // A child as the walk finds it: >= 0 a block (blocks[ref]), kNothing a value the walk reads
    // nothing under (no block, a leaf list outside the tree), kEmptyLeaf a leaf list of no entries,
    // and <= kFirstLeaf the leaf list leaves[kFirstLeaf - ref].
    static constexpr std::int32_t kNothing = -1, kEmptyLeaf = -2, kFirstLeaf = -3;
    static bool is_leaf(std::int32_t ref) { return ref <= kFirstLeaf; }

    struct Block {
        ReachBox reach;         // of every triangle its subtree lists
        std::int32_t child[8];  // by octant
        std::int64_t at;        // its first value's index in the tree
    };
    // A leaf's triangles in groups of four, in list order, their reach boxes side by side.
    static constexpr std::uint32_t kGroup = 4;
    struct Leaf {
        ReachBox reach;            // of its triangles
        std::uint32_t first;       // its triangles: triangles[first, first + count)
        std::uint32_t firstGroup;  // its groups' reach: groupReach[firstGroup, ...), a lane a triangle
        std::uint32_t count;       // the entries that name a triangle
    };

    double magnitude = 0;  // the reach boxes hold for segments within it
    // Whether every block's upper children end where the block does, as the walk works the ends out
    // (corner + half + half equals corner + edge on every axis). Then a start the walk finds inside a
    // cell is inside the child it enters for it: on the child's upper axes it meets the very same end,
    // on its lower ones the end is the mid-plane the start was found not to be beyond.
    bool cornersExact = false;
    std::int32_t root = kNothing;
    std::vector<ReachBox> triangleReach;  // by triangle number
    std::vector<Block> blocks;
    std::vector<Leaf> leaves;
    std::vector<std::int32_t> triangles;  // the leaves' triangle numbers, in list order
    std::vector<ReachGroup> groupReach;
    // By leaf, what the plain walk reads of it: its list's index in the tree and its entries (the
    // buffer form's index only).
    struct LeafList {
        std::int64_t index, entries;
    };
    std::vector<LeafList> leafLists;
};

// The index of the unpacked form, or nullptr when its tree is damaged, too deep for the pass bound,
// or its root edge does not halve and double exactly down to its deepest level.
std::unique_ptr<const CastIndex> build_cast_index(const ListView& view);
// The same for the buffer form, whose records must lie 48 bytes apart in a buffer of their own
// (BufferView::plain).
std::unique_ptr<const CastIndex> build_cast_index(const BufferView& view);

}  // namespace kaz_collision
