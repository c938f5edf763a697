#pragma once
// Internal: what the segment cast precomputes about one storage form of a model's collision data
// so that it can pass over what cannot stop it. A mirror of the region
// tree as the cast's walk reads it (each child value already classified as a block, a leaf list or nothing,
// exactly as the walk classifies it), and the reach box (kaz/collision/cast_reach.h) of every triangle, every
// leaf and every block. The walk keeps its order and arithmetic; it only leaves out leaves and subtrees whose
// reach the segment misses, and empty cells, which would have given no hit.
//
// Leaving a subtree out also leaves out the passes it would have taken. That changes nothing only
// while no walk comes near the pass limit (kaz_cast_ray_pass_limit), so an index is made only for
// trees whose every walk is proven to stay below it: each node entry descends at most four times, so
// a node of height h is entered at most (4^(h+1) - 1) / 3 times in a walk of its subtree, two passes
// each. Damaged trees (a block reached twice, deeper than kMaxRegionDepth) get no index.
//
// The buffer form's index is made the same way from the buffers' bytes (kaz/collision/cast_index_store.h
// says when it serves). Its walk must also leave the read positions where the plain walk's last reads
// leave them, so its index keeps each leaf's place and size in the tree, and its empty leaves are
// leaves (their count is read) instead of kEmptyLeaf.
#include <emmintrin.h>
#include <cstdint>
#include <memory>
#include <vector>

#include <kaz/collision/cast_reach.h>
#include <kaz/collision/collision_view.h>
#include <kaz/runtime/numeric.h>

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

    double magnitude = 0;          // the reach boxes hold for segments within it
    double origin[3] = {0, 0, 0};  // the tree's origin, as the walk reads it
    // Whether every block's upper children end where the block does, as the walk works the ends out
    // (corner + half + half equals corner + edge on every axis). Then a start the walk finds inside a
    // cell is inside the child it enters for it: on the child's upper axes it meets the very same end,
    // on its lower ones the end is the mid-plane the start was found not to be beyond.
    bool cornersExact = false;
    std::int32_t root = kNothing;

    // The blocks kStartDepth levels below the root, where most short casts' search for the smallest
    // cell holding the whole segment can start instead of at the root: a cell's own ends show at once
    // whether the descent would have reached it (cast_ray.cpp). Only kept with exact corners.
    static constexpr int kStartDepth = 4;
    static constexpr int kStartCells = 1 << kStartDepth;  // along each axis
    struct StartCell {
        double corner[3];  // as the walk adds it up
        double edge;
        // The largest mid-plane the cell lies above, and the smallest it lies below, on the way down
        // (of each axis: -infinity, +infinity where there is none).
        double above[3], below[3];
        double node;        // its child value
        std::int32_t here;  // its block
        int octant;         // the octant the walk entered it by
    };
    double startScale = 0;  // kStartCells / the root edge
    float startEdge = 0;    // their edge as a float: passes over reaches too long (descent_passes decides)
    std::vector<std::int32_t> startCells;  // by (z * kStartCells + y) * kStartCells + x; -1 for none
    std::vector<StartCell> starts;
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

// Whether the search for the smallest cell that holds the segment (cast_ray.cpp), going down from the
// root by the start's octants while the segment's reach box lies on the start's side of every
// mid-plane, passes through this start cell: on the way, the start is beyond (by the tolerance) every
// mid-plane the cell lies above and the box above it, and the start is not beyond any the cell lies
// below and the box below it. The largest and the smallest of these mid-planes decide all of them.
inline bool descent_passes(const CastIndex::StartCell& cell, const double s[3], const ReachBox& box) {
    const __m128d eps = _mm_set1_pd(rt::kEpsilon);
    const __m128 lo = _mm_load_ps(box.lo), hi = _mm_load_ps(box.hi);
    const __m128d los[2] = {_mm_cvtps_pd(lo), _mm_cvtps_pd(_mm_movehl_ps(lo, lo))};
    const __m128d his[2] = {_mm_cvtps_pd(hi), _mm_cvtps_pd(_mm_movehl_ps(hi, hi))};
    const __m128d start[2] = {_mm_loadu_pd(s), _mm_load_sd(s + 2)};
    const __m128d over[2] = {_mm_loadu_pd(cell.above), _mm_load_sd(cell.above + 2)};
    const __m128d under[2] = {_mm_loadu_pd(cell.below), _mm_load_sd(cell.below + 2)};
    int passes = 0;
    for (int h = 0; h < 2; ++h) {
        const __m128d upper =
            _mm_and_pd(_mm_cmpgt_pd(los[h], over[h]), _mm_cmpgt_pd(_mm_sub_pd(start[h], over[h]), eps));
        const __m128d lower =
            _mm_and_pd(_mm_cmplt_pd(his[h], under[h]), _mm_cmpngt_pd(_mm_sub_pd(start[h], under[h]), eps));
        passes |= _mm_movemask_pd(_mm_and_pd(upper, lower)) << 2 * h;
    }
    return (passes & 7) == 7;
}

// Whether a leaf that names a triangle lies in a cell that the plain walk may enter, for the segment
// from s to e (relative to the origin, as the walk takes it), in the cell with corner F and edge V
// that is block `here`. The walk enters a child of a cell only on a side of each mid-plane that the
// segment reaches or its start lies on (the entry child, then those beyond the crossings), so the
// children on the sides that the segment's box reaches, with room for the tolerances and rounding
// of its tests, hold all it enters.
bool may_read_triangle(const CastIndex& index, std::int32_t here, const double F[3], double V,
                       const double s[3], const double e[3]);

// The index of the unpacked form, or nullptr when its tree is damaged, too deep for the pass bound,
// or its root edge does not halve and double exactly down to its deepest level.
std::unique_ptr<const CastIndex> build_cast_index(const ListView& view);
// The same for the buffer form, whose records must lie 48 bytes apart in a buffer of their own
// (BufferView::plain).
std::unique_ptr<const CastIndex> build_cast_index(const BufferView& view);

}  // namespace kaz_collision
