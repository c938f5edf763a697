#pragma once
// Internal: the segment cast's index of a model's collision data, made once where the data come in
// (the model's load for the buffers, kaz_collision_optimize for the unpacked form) and kept with the
// model. It lets the walk (collision/cast_walk.h) pass over what cannot stop the segment, without
// changing a single result: a mirror of the region tree's blocks, each child already classified as
// the walk classifies it, with the reach box (collision/cast_reach.h) of every child beside it, and
// the reach box of every triangle, kept once whatever the number of leaves that list it.
//
// Boxes are small numbers: a block's children's in 8 bits over a frame three times the block's cell
// (from one edge below its corner to one beyond its far end, as the walk adds them up), the
// triangles' in 16 bits over a frame that holds every triangle's box. Each is rounded outward by a
// step more than its rounding needs, and the end codes stand for no bound, so a quantized box holds
// the box it was made from: the walk's tests on them reject nothing the proven boxes would keep.
//
// Only a sound tree gets an index: every child value names a block or a leaf list after the header,
// every leaf entry names a triangle, no block is reached twice, and the tree is shallow enough that
// no walk comes near the pass limit (kaz_cast_ray_pass_limit): each node entry descends at most four
// times, so a node of height h is entered at most (4^(h+1) - 1) / 3 times in a walk of its subtree,
// two passes each; leaving a subtree out then changes nothing. The root edge must halve and double
// exactly down to the deepest level (coming back from a child doubles the halved edge; leaving the
// child out keeps it), and it must be positive and finite (the frames of the blocks' boxes stand on
// it). Any other tree is walked without an index.
#include <cstdint>
#include <memory>
#include <vector>

#include <kaz/collision/data/cast_reach.h>
#include <kaz/collision/data/cast_walk.h>
#include <kaz/collision/data/collision_view.h>

namespace kaz_collision {

// The bits set in each byte (the baseline instruction set counts them only by a call).
struct BitsSet {
    std::uint8_t n[256];
    constexpr BitsSet() : n() {
        for (int b = 0; b < 256; ++b) {
            for (int k = 0; k < 8; ++k) n[b] = static_cast<std::uint8_t>(n[b] + (b >> k & 1));
        }
    }
    constexpr int operator[](unsigned b) const { return n[b]; }
};
inline constexpr BitsSet kBitsSet{};

// The values the codes of a child's reach box stand for, in steps of its block's frame: a lo of 0
// and a hi of 255 have no bound.
struct CodeSteps {
    double lo[256], hi[256];
    constexpr CodeSteps() : lo(), hi() {
        for (int c = 0; c < 256; ++c) lo[c] = hi[c] = c;
        lo[0] = -kInfinityDouble;
        hi[255] = kInfinityDouble;
    }
};
inline constexpr CodeSteps kCodeSteps{};

class CastIndex {
  public:
    // No walk with an index goes deeper than this many levels (the pass bound stops far sooner).
    static constexpr int kMaxDepth = 24;

    // A node as the walk finds it: >= 0 the block blocks[ref]; < 0 the leaf list at index -(ref + 1).
    using Ref = std::int32_t;
    static bool is_leaf(Ref ref) { return ref < 0; }
    static std::int64_t leaf_list(Ref ref) { return -static_cast<std::int64_t>(ref) - 1; }

    // A block, in one cache line: its children's reach in its frame, codes 0 .. 255 on each axis,
    // lo[k][octant] and hi[k][octant] (a lo of 0 and a hi of 255 stand for no bound; a leaf that names
    // no triangle has lo 255 and hi 0), and where its children are: the children that are blocks lie
    // side by side in octant order from blocks[firstBlock], the leaf lists of the others side by side
    // in leafLists from firstLeaf.
    struct alignas(64) Block {
        std::uint8_t lo[3][8], hi[3][8];
        std::int32_t firstBlock = 0, firstLeaf = 0;
        std::uint8_t blockMask = 0;  // bit o: child o is a block
    };
    static constexpr std::uint8_t kCodeTop = 255;

    // Child `octant` of a block.
    Ref child(const Block& block, int octant) const {
        // Its place among the block's children of its kind: the children of that kind before it.
        const unsigned before = block.blockMask & ((1u << octant) - 1);
        const int blocksBefore = kBitsSet[before], leavesBefore = octant - blocksBefore;
        if (block.blockMask >> octant & 1) return block.firstBlock + blocksBefore;
        return -leafLists[static_cast<std::size_t>(block.firstLeaf + leavesBefore)] - 1;
    }

    // The steps of a block's frame: its cell [F, F + V] grown by V on each side, in 256 steps.
    static double frame_start(double F, double V) { return F - V; }
    static double frame_step(double V) { return 3 * V / 256; }
    // Child `octant`'s reach box as the codes of its block (of cell `cell`) give it.
    static DoubleBox child_box(const Block& block, int octant, const WalkCell& cell) {
        DoubleBox box;
        const double step = frame_step(cell.V);
        for (int k = 0; k < 3; ++k) {
            const double start = frame_start(cell.F[k], cell.V);
            box.lo[k] = start + kCodeSteps.lo[block.lo[k][octant]] * step;
            box.hi[k] = start + kCodeSteps.hi[block.hi[k][octant]] * step;
        }
        box.lo[3] = -kInfinityDouble;
        box.hi[3] = kInfinityDouble;
        return box;
    }
    // Whether child `octant` is a leaf that names a triangle, or a block.
    static bool names_triangle(const Block& block, int octant) {
        return !(block.lo[0][octant] == kCodeTop && block.hi[0][octant] == 0);
    }

    // A triangle's reach in the triangles' frame, as codes biased by -32768 (so that signed 16-bit
    // comparisons order them): lo x, y, z, then hi x, y, z.
    struct TriangleBox {
        std::int16_t lo[3], hi[3];
    };

    double magnitude = 0;  // the reach boxes hold for segments whose coordinates are within it
    Ref root = 0;          // the root value as a child
    double edge = 0;       // the root cube's edge
    // The triangles' frame: its low corner, its step, and 1 / step on each axis.
    double frameLo[3] = {0, 0, 0}, frameStep[3] = {1, 1, 1}, frameInverse[3] = {1, 1, 1};
    std::vector<Block> blocks;
    std::vector<std::int32_t> leafLists;

    // The blocks kStartDepth levels below the root, where a short segment's walk can start instead of
    // at the root: the cell that holds the start is found by its coordinates, and the bounds kept
    // with it show at once whether the walk's descent would have reached it (the largest mid-plane
    // above which the cell lies on the way down, and the smallest below which it lies, on each axis:
    // -infinity and +infinity where there is none). Kept only where every upper child on the way
    // ends where its block does, as the walk adds the corners up, so that a start inside the root
    // lies inside every cell the descent goes through.
    static constexpr int kStartDepth = 4, kStartCells = 1 << kStartDepth;
    struct StartCell {
        WalkCell cell;
        double above[3], below[3];
        Ref node;             // its block
        std::int32_t parent;  // its parent block, that block's cell, and the octant it is there
        WalkCell parentCell;
        int octant;
    };
    double startScale = 0;                 // kStartCells / the root edge
    std::vector<std::int32_t> startSlots;  // by (z * kStartCells + y) * kStartCells + x: in starts, or -1
    std::vector<StartCell> starts;
    std::vector<TriangleBox> triangles;  // by triangle number, with room to read 16 bytes at each

    // For long leaves, the union of the boxes of the entries that lie in each run of kWindow region
    // values (by value index / kWindow), so that a leaf's scan can pass over the runs whose triangles
    // the segment misses; made only when some leaf holds kLongLeaf entries or more (empty otherwise).
    static constexpr int kWindowBits = 6, kWindow = 1 << kWindowBits, kLongLeaf = 2 * kWindow;
    std::vector<TriangleBox> windows;
    // What the index takes from a leaf list: the number of its entries (leaf_entries) is read from the
    // data; the index knows only whether it names a triangle (its box).

    // The bytes it holds.
    std::size_t bytes() const;
};

// The index of the collision data as the view reads them, or nullptr for a tree that does not get one
// (see above) or when there is no memory for it. The buffer form's view must read records 48 bytes
// apart from two separate buffers (BufferView::plain).
std::shared_ptr<const CastIndex> build_cast_index(const ListView& view);
std::shared_ptr<const CastIndex> build_cast_index(const BufferView& view);

}  // namespace kaz_collision
