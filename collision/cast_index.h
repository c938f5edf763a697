#pragma once
// Internal: what the segment cast precomputes about one storage form of a model's collision data so
// that it can pass over what cannot stop it. A mirror of the region tree as the cast's walk reads it
// (each child value already classified as a block, a leaf list or nothing, exactly as the walk
// classifies it), and the reach box (collision/cast_reach.h) of every triangle, every leaf and every
// block. The walk keeps its order and arithmetic; it only leaves out leaves and subtrees whose reach
// the segment misses (and, in the unpacked form, empty cells), which would have given no hit.
//
// Leaving a subtree out also leaves out the passes it would have taken. That changes nothing only
// while no walk comes near the pass limit (kaz_cast_ray_pass_limit), so an index is made only for
// trees whose every walk is proven to stay below it: each node entry descends at most four times, so
// a node of height h is entered at most (4^(h+1) - 1) / 3 times in a walk of its subtree, two passes
// each. Damaged trees (a block reached twice, deeper than kMaxRegionDepth) get no index.
//
// The buffer form's index also keeps the bytes it was made from, and the cast compares them with the
// buffers before it relies on them (collision/cast_index_store.h).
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
        ReachBox reach;             // of its triangles
        std::uint32_t first;        // its triangles: triangles[first, first + count)
        std::uint32_t firstGroup;   // its groups' reach: groupReach[firstGroup, ...), a lane a triangle
        std::uint32_t count;        // the entries that name a triangle
        std::int64_t list;          // the leaf list's index in the tree
        std::int64_t entries;       // the entries the walk reads (the list's count as read)
        std::int32_t lastTriangle;  // the last entry that names a triangle, or -1
    };

    double magnitude = 0;  // the reach boxes hold for segments within it
    std::int32_t root = kNothing;
    std::vector<ReachBox> triangleReach;  // by triangle number
    std::vector<Block> blocks;
    std::vector<Leaf> leaves;
    std::vector<std::int32_t> triangles;  // the leaves' triangle numbers, in list order
    std::vector<ReachGroup> groupReach;

    // The buffer form's bytes the index was made from, as 32-bit words: the region header's values
    // 0 to 4, each block's eight values, each leaf list's count and entries; and the triangle records.
    std::uint32_t headerBits[5] = {};
    std::vector<std::uint32_t> blockBits;  // blocks[i] at 8 i
    std::vector<std::uint32_t> leafBits;   // leaves[i] at leafBitsFirst[i]: count, then the entries
    std::vector<std::uint32_t> leafBitsFirst;
    std::vector<std::uint8_t> records;
    std::int64_t regionBytes = 0, triangleBytes = 0;
};

// The index of a form, or nullptr when its tree is damaged, too deep for the pass bound, or its
// root edge does not halve and double exactly down to its deepest level. A BufferView must read
// plainly (48-byte records in a buffer of their own).
std::unique_ptr<const CastIndex> build_cast_index(const ListView& view);
std::unique_ptr<const CastIndex> build_cast_index(const BufferView& view);

}  // namespace kaz_collision
