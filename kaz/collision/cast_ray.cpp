#include <kaz/collision/cast_ray.h>

#include <emmintrin.h>
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

#include <kaz/collision/cast_index.h>
#include <kaz/collision/cast_index_store.h>
#include <kaz/collision/collision_view.h>
#include <kaz/collision/leaf_descent.h>
#include <kaz/collision/owed_cast_reads.h>
#include <kaz/collision/segment_triangle.h>
#include <kaz/runtime/numeric.h>

namespace {

using kaz_collision::to_index;

using kaz_collision::CastIndex;

// The two other axes of an axis, in the order (axis + 1) mod 3, (axis + 2) mod 3.
constexpr int kNextAxis[3] = {1, 2, 0};
constexpr int kLastAxis[3] = {2, 0, 1};

// Three coordinates as (x, y) and (z, 0), so that the walk's comparisons against a cell's bounds
// take all three axes at once; each lane rounds and compares exactly as the one-at-a-time form.
struct Axes {
    __m128d xy, z;
};
inline Axes axes(const double v[3]) {
    return {_mm_loadu_pd(v), _mm_load_sd(v + 2)};
}
inline Axes every(double v) {
    return {_mm_set1_pd(v), _mm_set1_pd(v)};
}
inline Axes plus(const Axes& a, double h) {
    const __m128d hh = _mm_set1_pd(h);
    return {_mm_add_pd(a.xy, hh), _mm_add_sd(a.z, hh)};
}
inline Axes minus(const Axes& a, const Axes& b) {
    return {_mm_sub_pd(a.xy, b.xy), _mm_sub_sd(a.z, b.z)};
}
// Bit k set where a[k] > b[k] (false for a NaN, as the scalar comparison: g++'s _mm_comilt_sd
// says true there) ...
inline int above(const Axes& a, const Axes& b) {
    return _mm_movemask_pd(_mm_cmpgt_pd(a.xy, b.xy)) | (_mm_movemask_pd(_mm_cmpgt_sd(a.z, b.z)) & 1) << 2;
}
// ... where a[k] < b[k] ...
inline int below(const Axes& a, const Axes& b) {
    return _mm_movemask_pd(_mm_cmplt_pd(a.xy, b.xy)) | (_mm_movemask_pd(_mm_cmplt_sd(a.z, b.z)) & 1) << 2;
}
// ... where rt::greater(a[k], b[k]), and where rt::less(a[k], b[k]).
inline int greater_axes(const Axes& a, const Axes& b) {
    return above(minus(a, b), every(rt::kEpsilon));
}
inline int less_axes(const Axes& a, const Axes& b) {
    return below(minus(a, b), every(-rt::kEpsilon));
}

// The walk over the region tree, depth first over the cells the segment enters. The tree's values
// are numbered as the list form numbers them; the buffer form's byte offsets (4 times these) only
// change how the values are addressed. Every computation is written as the system's cast writes it,
// in the same order, so that each result is the same to the bit.
//
// With an index (kaz/collision/cast_index.h) the walk passes over the children that cannot stop the
// segment: whose reach it misses, or that hold nothing to test. In the buffer form the plain walk's
// reads of those children would still have moved the read positions; the walk notes what it passed
// over after its last leaf of triangles and, at its end, finds the last reads there (find_reads_left_out).
//
// A buffer form's cast that owes its reads (kaz/collision/owed_cast_reads.h) leaves the positions alone
// and only tells whether it read a triangle.
template <class View, bool kOwesReads = false>
class SegmentCast {
    static constexpr bool kNotesReads = View::kMovesReadPositions && !kOwesReads;

  public:
    SegmentCast(const View& view, const CastIndex* index, double x1, double y1, double z1, double x2,
                double y2, double z2)
        : view_(view), count_(view.value_count()), index_(index) {
        node_ = view.value(0);
        origin_ = view.origin();
        V_ = view.value(4);
        const double start[3] = {x1, y1, z1}, end[3] = {x2, y2, z2};
        for (int k = 0; k < 3; ++k) {
            s_[k] = start[k] - origin_[k];
            e_[k] = end[k] - origin_[k];
            d_[k] = e_[k] - s_[k];
        }
        if (index_) {
            here_ = index_->root;
            reach_.set(s_, e_, d_, index_->magnitude);
            if (!reach_.active()) index_ = nullptr;
        }
        if constexpr (kNotesReads) {
            for (int k = 0; k < 3; ++k) {
                from_[k] = start[k];
                to_[k] = end[k];
            }
        }
    }

    // Runs the walk. Each pass works on the current node: a node entered for the first time is an
    // internal node (descend into the child where the segment enters its cell), a leaf (test its
    // triangles) or a value naming nothing in the tree (an empty cell); a node resumed after a child
    // descends into the child beyond the segment's next mid-plane crossing. A node with no child
    // left to search goes back up to its parent.
    void run() {
        if (!index_ || start_in_common_cell()) walk();
        finish();
    }

    // Owing its reads: whether the walk met the reach of a leaf that names a triangle, which the
    // plain walk reads too, and the cell it passed over whole, if it did.
    bool reads_triangle() const { return readsTriangle_; }
    const kaz_collision::PassedCell& passed_over() const { return passedOver_; }

    kaz::RealArray result() const {
        return {e_[0] + origin_[0], e_[1] + origin_[1], e_[2] + origin_[2],
                normal_[0],         normal_[1],         normal_[2]};
    }

  private:
    void walk() {
        const std::int64_t maxPasses = kaz_cast_ray_pass_limit(count_);
        std::int64_t block = -1;  // the current internal node's block index
        for (std::int64_t pass = 0; pass < maxPasses; ++pass) {
            if (resume_ >= 0) {
                if (descend_beyond_crossing(block)) continue;
            } else if (!rt::greater(node_, 0)) {
                if (const std::optional<std::int64_t> leaf = to_index(-node_)) test_leaf(*leaf);
            } else if ((block = current_block()) >= 0) {
                int hint = -1;
                const int octant = entry_octant(V_ / 2, hint);
                if (descend(block, -1, octant, hint)) continue;
                resume_ = 0;
                if (descend_beyond_crossing(block)) continue;
            }
            if (!resume_parent(block)) break;
        }
    }

    // The block an internal node's value names, or -1 when the block would lie outside the tree.
    std::int64_t block_index(double node) const {
        const std::optional<std::int64_t> block = to_index(node);
        return block && *block + 7 < count_ ? *block : -1;
    }
    // The same for the current node (a value greater than 0), as the index has it when there is one:
    // it classified this very value (in the buffer form, from bytes unchanged since) in the same way.
    std::int64_t current_block() const {
        if (!index_) return block_index(node_);
        return here_ >= 0 ? index_->blocks[static_cast<std::size_t>(here_)].at : -1;
    }

    // The children of an internal node are searched in this order: the child where the segment
    // enters the cell, then the child beyond its crossing of the mid-plane of axis 0, 1 and 2 (each
    // searched completely before the next axis is examined). Resumes at the axis after the child
    // last searched.
    bool descend_beyond_crossing(std::int64_t block) {
        const double h = V_ / 2;
        for (int axis = resume_; axis < 3; ++axis) {
            int octant = 0;
            if (crossing_child(axis, h, octant) && descend(block, axis, octant)) return true;
        }
        return false;
    }

    // The child of the start point's octant, or, when the start lies outside the cell, of the point
    // where the segment enters it through the face on the start's side (of two faces, the lower
    // axis): its octant, bit k set for the upper half along axis k. `hint` becomes what is known of
    // the start against the child's cell (see entryHint_).
    int entry_octant(double h, int& hint) const {
        const int octant = greater_axes(axes(s_), plus(axes(F_), h));
        const int inside = start_inside();
        if (inside == 7) {
            // The start's octant. Its cell holds the start on every axis but, perhaps, at the upper
            // end of the axes where it is the upper half: the tests that put the start there are the
            // child's own bounds, written the same way.
            hint = octant;
            return octant;
        }
        for (int j = 0; j < 3; ++j) {
            // Either test passes the axis by.
            if ((inside >> j) & 1 || rt::equal(d_[j], 0)) continue;
            const double side = (octant >> j) & 1 ? 1.0 : 0.0;
            const double t = (F_[j] + side * V_ - s_[j]) / d_[j];
            if (!rt::greater(t, 0) || !rt::less(t, 1)) continue;
            double c[3];
            if (crosses_face(j, t, c)) {
                const int a = kNextAxis[j], b = kLastAxis[j];
                return (octant & (1 << j)) | (rt::greater(c[a], h) ? 1 << a : 0) |
                       (rt::greater(c[b], h) ? 1 << b : 0);
            }
        }
        return octant;
    }

    // The axes on which the start lies within the cell's extent (bit k for axis k), tolerantly.
    int start_inside() const {
        // With the index's exact corners, known from the parent at the upper end too (cast_index.h).
        if (entryHint_ >= 0 && index_ && index_->cornersExact) return 7;
        const Axes s = axes(s_), F = axes(F_);
        const int past = greater_axes(s, plus(F, V_));
        // Known from the parent but at the upper end of the hint's axes.
        if (entryHint_ >= 0) return 7 & ~(entryHint_ & past);
        return 7 & ~(past | less_axes(s, F));
    }

    // The child beyond the segment's crossing of the cell's mid-plane of `axis`, when the crossing
    // lies within the segment (as shortened so far) and within the cell.
    bool crossing_child(int axis, double h, int& octant) const {
        const double mid = F_[axis] + h, s = s_[axis], e = e_[axis];
        // Both ends strictly on one side: the crossing's t, (mid - s) / (e - s) with the division
        // and subtractions rounded as written, is then below 0 or at least 1 (rounding keeps the
        // order of the differences), so it is rejected without computing it.
        if ((s < mid && e < mid) || (s > mid && e > mid)) return false;
        if (rt::equal(d_[axis], 0)) return false;
        const double t = (mid - s) / d_[axis];
        if (!rt::greater(t, 0) || !rt::less(t, 1)) return false;
        double c[3];
        if (!crosses_face(axis, t, c)) return false;
        const int a = kNextAxis[axis], b = kLastAxis[axis];
        octant = (rt::less(s, mid) ? 1 << axis : 0) | (!rt::less(c[a], h) ? 1 << a : 0) |
                 (!rt::less(c[b], h) ? 1 << b : 0);
        return true;
    }

    // The in-plane coordinates of the segment's point at t on a plane normal to axis j, relative to
    // the cell's corner, and whether both lie within the cell's edge (the second is worked out only
    // when the first does).
    bool crosses_face(int j, double t, double c[3]) const {
        const int a = kNextAxis[j], b = kLastAxis[j];
        c[a] = s_[a] + d_[a] * t - F_[a];
        if (rt::less(c[a], 0) || rt::greater(c[a], V_)) return false;
        c[b] = s_[b] + d_[b] * t - F_[b];
        return !rt::less(c[b], 0) && !rt::greater(c[b], V_);
    }

    // Keeps the node to resume at `axis` + 1 and moves to the child of `octant`. A child deeper than
    // any sound tree goes (a damaged tree's loop) is searched as an empty cell.
    bool descend(std::int64_t block, int axis, int octant, int hint = -1) {
        if (depth_ == kMaxRegionDepth) return false;
        std::int32_t child = CastIndex::kNothing;
        if (index_) {
            child = index_->blocks[static_cast<std::size_t>(here_)].child[octant];
            if (visits_in_place(child)) {
                if constexpr (kNotesReads) {
                    if (child >= 0) left_out(child_cell(octant, child, hint));
                }
                return false;
            }
        }
        stack_[static_cast<std::size_t>(depth_++)] = {node_, block, {F_[0], F_[1], F_[2]}, axis, here_};
        here_ = child;
        const double h = V_ / 2;
        for (int k = 0; k < 3; ++k) {
            if (octant & (1 << k)) F_[k] = F_[k] + h;
        }
        node_ = view_.value(block + octant);
        V_ = h;
        resume_ = -1;
        entryHint_ = hint;
        return true;
    }

    // With the index: goes down from the root, as the walk would, through every block whose cell
    // holds the whole segment (and every point the test can return for it) strictly inside one
    // child's cell, and starts the walk there. Above it the walk would only enter that child (the
    // start inside the cell: the entry's own tests) and, coming back, find that the segment crosses
    // none of the cell's mid-planes (both ends strictly on one side: the crossing tests' first
    // comparison), so nothing above it reads or tests anything. False when the cast is over: the
    // unpacked form's child that the segment's reach misses.
    bool start_in_common_cell() {
        start_kept_cell();
        const kaz_collision::ReachBox& whole = reach_.box();
        const double lo[3] = {whole.lo[0], whole.lo[1], whole.lo[2]};
        const double hi[3] = {whole.hi[0], whole.hi[1], whole.hi[2]};
        while (here_ >= 0) {
            const std::int64_t block = index_->blocks[static_cast<std::size_t>(here_)].at;
            const double h = V_ / 2;
            int octant = 0;
            bool within = true;
            for (int k = 0; k < 3; ++k) {
                const double mid = F_[k] + h;
                const bool upper = rt::greater(s_[k], mid);
                // Every end the segment can have lies on the start's side.
                within = within && (upper ? lo[k] > mid : hi[k] < mid);
                octant |= upper ? 1 << k : 0;
            }
            if (!within || start_inside() != 7 || depth_ + 1 >= kMaxRegionDepth) break;
            const std::int32_t child = index_->blocks[static_cast<std::size_t>(here_)].child[octant];
            if (child < 0) break;
            for (int k = 0; k < 3; ++k) {
                if (octant & (1 << k)) F_[k] = F_[k] + h;
            }
            node_ = view_.value(block + octant);
            V_ = h;
            entryHint_ = octant;
            here_ = child;
            base_ = ++depth_;
        }
        // A cell whose reach the segment misses holds nothing that can stop it.
        if (here_ >= 0 && reach_.misses(index_->blocks[static_cast<std::size_t>(here_)].reach)) {
            if constexpr (kNotesReads) left_out(current_cell());
            if constexpr (kOwesReads) passedOver_ = {{F_[0], F_[1], F_[2]}, V_, here_};
            return false;
        }
        return true;
    }

    // At the root, before that descent: goes straight to the index's block kStartDepth levels down
    // that holds the start, when its bounds show that the descent would reach it: every mid-plane it
    // lies above on the way has the start beyond it (by the tolerance) and the segment's reach above
    // it, and every one it lies below the start not beyond it and the reach below it (the
    // comparisons with the largest and the smallest of them decide them all). Each level's start
    // test is the root's (cast_index.h, cornersExact).
    void start_kept_cell() {
        if (index_->startCells.empty()) return;
        // (A reach as long as such a cell's edge cannot lie within one.)
        const kaz_collision::ReachBox& whole = reach_.box();
        const __m128 extent = _mm_sub_ps(_mm_load_ps(whole.hi), _mm_load_ps(whole.lo));
        if ((_mm_movemask_ps(_mm_cmplt_ps(extent, _mm_set1_ps(index_->startEdge))) & 7) != 7) return;
        std::size_t slot = 0;
        for (int k = 2; k >= 0; --k) {
            const double at = s_[k] * index_->startScale;
            if (!(at >= 0 && at < CastIndex::kStartCells)) return;
            slot = slot * CastIndex::kStartCells + static_cast<std::size_t>(at);
        }
        const std::int32_t found = index_->startCells[slot];
        if (found < 0) return;
        const CastIndex::StartCell& cell = index_->starts[static_cast<std::size_t>(found)];
        if (!kaz_collision::descent_passes(cell, s_, whole) || start_inside() != 7) return;
        for (int k = 0; k < 3; ++k) F_[k] = cell.corner[k];
        V_ = cell.edge;
        node_ = cell.node;
        here_ = cell.here;
        entryHint_ = cell.octant;
        depth_ = base_ = CastIndex::kStartDepth;
    }

    // Back to the parent with exactly the node value and corner it had, and the edge doubled; false
    // at the root (or the cell the walk started in).
    bool resume_parent(std::int64_t& block) {
        if (depth_ == base_) return false;
        const Frame& frame = stack_[static_cast<std::size_t>(--depth_)];
        resume_ = frame.axis + 1;
        for (int k = 0; k < 3; ++k) F_[k] = frame.F[k];
        node_ = frame.node;
        block = frame.block;
        here_ = frame.here;
        V_ = V_ * 2;
        return true;
    }

    // Whether the child (`ref` in the index) is done without a pass of its own: nothing to test in
    // it, a block whose reach the segment misses, or a leaf, tested here as its own pass would test
    // it (the walk then comes back to this node, as after the pass).
    bool visits_in_place(std::int32_t ref) {
        if (ref == CastIndex::kNothing || ref == CastIndex::kEmptyLeaf) return true;
        if (ref >= 0) return reach_.misses(index_->blocks[static_cast<std::size_t>(ref)].reach);
        test_indexed_leaf(ref);
        return true;
    }

    const CastIndex::Leaf& leaf_of(std::int32_t ref) const {
        return index_->leaves[static_cast<std::size_t>(CastIndex::kFirstLeaf - ref)];
    }

    // Tests the leaf's triangles in list order; each hit shortens the segment to it, so only a
    // strictly nearer triangle replaces it.
    void test_leaf(std::int64_t list) {
        if (index_ && CastIndex::is_leaf(here_)) {
            test_indexed_leaf(here_);
            return;
        }
        kaz_collision::for_each_in_leaf(view_, list, [&](double number) {
            const std::int64_t t = view_.triangle_number(number);
            if (t < 0) return;
            // Read even when it is not tested again: the buffer form's reads move the read position.
            const typename View::Triangle tri = view_.triangle(t);
            if (tested_.seen(t)) return;
            double p[3];
            if (!kaz_collision::segment_meets_triangle(s_, d_, tri, p)) return;
            hit(tri, p);
        });
    }

    // The same from the index: the leaf's triangles in list order, those whose reach the segment
    // misses passed over (in the buffer form, the reads of the whole leaf noted as the plain walk
    // makes them). Everything it calls is inlined into it: the triangle test, the box tests and the
    // hit, each a few times a cast, cost less without the calls around them.
    [[gnu::flatten]] void test_indexed_leaf(std::int32_t ref) {
        const CastIndex::Leaf& leaf = leaf_of(ref);
        if constexpr (kNotesReads) read_whole_leaf(CastIndex::kFirstLeaf - ref, leaf);
        // Only the part of the segment near the leaf's triangles can meet them.
        kaz_collision::ReachBox part;
        if (reach_.clip(leaf.reach, part)) {
            // (A leaf that names nothing reaches nowhere.)
            if constexpr (kOwesReads) readsTriangle_ = true;
            const std::int32_t* numbers = index_->triangles.data() + leaf.first;
            const kaz_collision::ReachGroup* group = index_->groupReach.data() + leaf.firstGroup;
            kaz_collision::SpreadBox spread(part);
            for (std::uint32_t g = 0; g < leaf.count; g += CastIndex::kGroup, ++group) {
                if (kaz_collision::SegmentReach::disjoint(part, group->whole)) continue;
                int lanes = kaz_collision::meeting_lanes(spread, *group);
                while (lanes != 0) {
                    const int lane = __builtin_ctz(static_cast<unsigned>(lanes));
                    lanes &= lanes - 1;
                    const std::int64_t t = numbers[g + static_cast<std::uint32_t>(lane)];
                    if (tested_.seen(t)) continue;
                    const typename View::Triangle tri = indexed_triangle(t);
                    double p[3];
                    if (!kaz_collision::segment_meets_triangle(s_, d_, tri, p)) continue;
                    hit(tri, p);
                    // The segment is shorter now, and so is its part near the leaf.
                    if (!reach_.clip(leaf.reach, part)) return;
                    spread = kaz_collision::SpreadBox(part);
                    lanes &= kaz_collision::meeting_lanes(spread, *group);
                }
            }
        }
    }

    // A triangle a leaf of the index names; a cast that owes its reads reads the record in place
    // (the index serves only buffers of plain records).
    typename View::Triangle indexed_triangle(std::int64_t t) const {
        if constexpr (kOwesReads) {
            return view_.record(t);
        } else {
            return view_.triangle(t);
        }
    }

    // The buffer form's read positions with the index. The plain walk reads each leaf it enters
    // (its count and entries: the region position) and each triangle a leaf names (the triangle
    // position), so the positions are those of the last leaf, and of the last leaf that names a
    // triangle, that it enters. The walk with the index reads the leaves it enters in the same
    // order, in place, and notes them; the cells it passes over after its last leaf that names a
    // triangle are noted as left out (the latest kCellsKept). A hit comes only from a leaf that names
    // a triangle, so every cell left out after it was passed over with the segment as it ends.
    struct Cell {
        double F[3];
        double V;
        std::int32_t here;  // its block in the index
        int hint;           // entryHint_ on entering it
        int depth;
    };
    struct LastReads {
        std::int32_t leaf = -1;        // the last leaf read
        std::int32_t namingLeaf = -1;  // the last leaf read that names a triangle
        bool leafFound = false, namingFound = false;
        bool done() const { return leafFound && namingFound; }
        void read(std::int32_t n, bool names) {
            if (!leafFound) leaf = n, leafFound = true;
            if (names && !namingFound) namingLeaf = n, namingFound = true;
        }
    };
    static constexpr int kCellsKept = 32;

    void read_whole_leaf(std::int32_t n, const CastIndex::Leaf& leaf) {
        if (leaf.count > 0) {
            namingLeaf_ = n;
            cellsLeftOut_ = 0;
            emptyLeaf_ = -1;
        } else {
            // Of the leaves that name no triangle, only the last can be the last read.
            emptyLeaf_ = n;
            emptyLeafAfter_ = cellsLeftOut_;
        }
    }
    void left_out(const Cell& cell) {
        cellsSeen_[static_cast<std::size_t>(cellsLeftOut_ % kCellsKept)] = cell;
        ++cellsLeftOut_;
    }

    // The current cell, and going to one: only where no pass follows, since the rest of the walk's
    // state (node, stack, resume axis) is not part of it.
    Cell current_cell() const { return {{F_[0], F_[1], F_[2]}, V_, here_, entryHint_, depth_}; }
    void enter(const Cell& cell) {
        for (int k = 0; k < 3; ++k) F_[k] = cell.F[k];
        V_ = cell.V;
        here_ = cell.here;
        entryHint_ = cell.hint;
        depth_ = cell.depth;
    }

    // The cell of the child of `octant` as descend enters it.
    Cell child_cell(int octant, std::int32_t child, int hint) const {
        const double h = V_ / 2;
        Cell cell{{F_[0], F_[1], F_[2]}, h, child, hint, depth_ + 1};
        for (int k = 0; k < 3; ++k) {
            if (octant & (1 << k)) cell.F[k] = F_[k] + h;
        }
        return cell;
    }

    // Ends the walk: the read positions where the plain walk leaves them.
    void finish() {
        if constexpr (kOwesReads) return;
        if constexpr (kNotesReads) {
            if (index_ && !find_reads_left_out()) return;
        }
        view_.finish();
    }

    // Notes the last reads with the view; false when the plain walk had to be run again for them
    // (it has left the positions itself).
    bool find_reads_left_out() {
        LastReads found;
        const int kept = cellsLeftOut_ < kCellsKept ? cellsLeftOut_ : kCellsKept;
        for (int i = cellsLeftOut_ - 1; i >= cellsLeftOut_ - kept && !found.done(); --i) {
            if (emptyLeaf_ >= 0 && emptyLeafAfter_ > i) found.read(emptyLeaf_, false);
            enter(cellsSeen_[static_cast<std::size_t>(i % kCellsKept)]);
            last_reads_in_cell(found);
        }
        if (!found.done() && cellsLeftOut_ > kCellsKept) {
            // The cells not kept may hold them: the plain walk reads everything again.
            SegmentCast plain(view_, nullptr, from_[0], from_[1], from_[2], to_[0], to_[1], to_[2]);
            plain.run();
            return false;
        }
        if (emptyLeaf_ >= 0) found.read(emptyLeaf_, false);
        if (!found.leafFound) found.leaf = namingLeaf_;
        if (!found.namingFound) found.namingLeaf = namingLeaf_;
        if (found.leaf >= 0) {
            const CastIndex::LeafList& list = index_->leafLists[static_cast<std::size_t>(found.leaf)];
            view_.read_leaf(list.index, list.entries);
        }
        if (found.namingLeaf >= 0) {
            const CastIndex::Leaf& leaf = index_->leaves[static_cast<std::size_t>(found.namingLeaf)];
            view_.read_triangle(index_->triangles[leaf.first + leaf.count - 1]);
        }
        return true;
    }

    // The plain walk's last reads in the current cell (here_, a block) with the segment as it is,
    // found from its end: the children its walk enters there, the last first, each searched the
    // same way, until both reads are found. The children entered are known from the cell and the
    // segment alone: the entry child, then the one beyond each mid-plane crossing in axis order.
    void last_reads_in_cell(LastReads& found) {
        if (depth_ == kMaxRegionDepth) return;
        const double h = V_ / 2;
        const Cell cell = current_cell();
        for (int step = 3; step >= 0 && !found.done(); --step) {
            int octant = 0, hint = -1;
            if (step > 0) {
                if (!crossing_child(step - 1, h, octant)) continue;
            } else {
                octant = entry_octant(h, hint);
            }
            const std::int32_t child = index_->blocks[static_cast<std::size_t>(cell.here)].child[octant];
            if (CastIndex::is_leaf(child)) {
                const std::int32_t n = CastIndex::kFirstLeaf - child;
                found.read(n, index_->leaves[static_cast<std::size_t>(n)].count > 0);
            } else if (child >= 0) {
                enter(child_cell(octant, child, hint));
                last_reads_in_cell(found);
                enter(cell);
            }
        }
    }

    template <class Triangle>
    void hit(const Triangle& tri, const double p[3]) {
        for (int k = 0; k < 3; ++k) {
            normal_[k] = tri[9 + k];
            e_[k] = p[k];
            d_[k] = e_[k] - s_[k];
        }
        tested_.clear();
        // The reach stays active (the leaf's groups rely on it: an inactive part would meet their
        // empty lanes): the crossing's t lies at least 1e-10 inside (0, 1), so each coordinate of p
        // lies between the segment's ends, within the bound the reach was made active for.
        if (index_) reach_.set(s_, e_, d_, index_->magnitude);
    }

    // The triangles tested against the segment as it is now. The padding that sphere queries need
    // lists a triangle in several neighbouring leaves; testing it again against the same segment
    // would repeat the same computation to the same miss, so it is skipped until a hit moves the
    // end. A small table by triangle number, kept by the thread: a number that lost its place is only
    // tested again, and each segment (each hit) starts a new generation instead of clearing it.
    class TestedTriangles {
      public:
        TestedTriangles() : table_(table()) { clear(); }
        void clear() {
            if (++table_.generation == 0) {
                table_.slots.fill(0);
                table_.generation = 1;
            }
            generation_ = std::uint64_t{table_.generation} << 32;
        }
        // Whether the triangle was tested since the last clear; notes it if not.
        bool seen(std::int64_t number) {
            const auto n = static_cast<std::uint32_t>(number);  // below 2^31
            const std::uint64_t key = generation_ | n;
            std::uint64_t& slot = table_.slots[(n * 2654435761u) >> (32 - kBits)];
            if (slot == key) return true;
            slot = key;
            return false;
        }

      private:
        static constexpr int kBits = 7;
        struct Table {
            std::array<std::uint64_t, std::size_t{1} << kBits> slots;  // generation << 32 | number
            std::uint32_t generation;
        };
        static Table& table() {
            static thread_local Table t{};
            return t;
        }
        Table& table_;
        std::uint64_t generation_ = 0;
    };

    struct Frame {
        double node;
        std::int64_t block;
        double F[3];
        int axis;
        std::int32_t here;
    };

    const View& view_;
    const std::int64_t count_;
    std::array<double, 3> origin_;
    // Start, end (moved to each hit), and e - s as rounded once: each e - s, lerp and equality of the
    // two ends below is written with it, which rounds the same.
    double s_[3], e_[3], d_[3];
    double normal_[3] = {0, 0, 1};
    double node_;              // the current node's value
    double F_[3] = {0, 0, 0};  // its cell's minimum corner
    double V_;                 // its cell's edge
    int resume_ = -1;          // the first axis still to examine there; -1 on entering it
    // On entering a node: -1, or the start is known to lie within its cell on every axis but
    // perhaps at the upper end of the axes whose bit is set.
    int entryHint_ = -1;
    int depth_ = 0;
    int base_ = 0;  // the depth the walk started at
    std::array<Frame, kMaxRegionDepth> stack_;
    TestedTriangles tested_;
    const CastIndex* index_;                   // nullptr: the plain walk
    std::int32_t here_ = CastIndex::kNothing;  // the current node in the index
    kaz_collision::SegmentReach reach_;        // the segment as it is now, against the index's boxes
    // The buffer form's reads with the index (find_reads_left_out).
    bool readsTriangle_ = false;
    kaz_collision::PassedCell passedOver_;
    double from_[3], to_[3];        // the segment as given
    std::int32_t namingLeaf_ = -1;  // the last leaf read that names a triangle
    int cellsLeftOut_ = 0;          // the cells passed over after it, the latest kCellsKept kept
    std::array<Cell, kCellsKept> cellsSeen_;
    std::int32_t emptyLeaf_ = -1;  // the last leaf read after it that names no triangle
    int emptyLeafAfter_ = 0;       // read after that many of the cells
};

kaz::RealArray cast_buffer(int model, const ModelRecord* record, double x1, double y1, double z1, double x2,
                           double y2, double z2) {
    const kaz_collision::BufferCastSetting* owing =
        record ? kaz_collision::buffer_cast_setting(model, *record) : nullptr;
    if (!owing) {
        const auto view = kaz_collision::buffer_view(record);
        if (!view) return {x2, y2, z2, 0, 0, 1};
        const CastIndex* index = kaz_collision::buffer_index(model, *record, *view);
        if (!index || !(owing = kaz_collision::buffer_cast_setting(model, *record))) {
            SegmentCast walk(*view, index, x1, y1, z1, x2, y2, z2);
            walk.run();
            return walk.result();
        }
    }
    SegmentCast<kaz_collision::BufferView, true> walk(*owing->view, owing->index, x1, y1, z1, x2, y2, z2);
    walk.run();
    owing->owed->owe({{x1, y1, z1}, {x2, y2, z2}}, walk.reads_triangle(), walk.passed_over());
    return walk.result();
}

}  // namespace

kaz::RealArray kaz_collision_cast_ray(int model, double x1, double y1, double z1, double x2, double y2,
                                      double z2) {
    const ModelRecord* record = kaz_model_get(model);
    if (record == nullptr || !record->colTriGrid) return cast_buffer(model, record, x1, y1, z1, x2, y2, z2);
    if (const auto view = kaz_collision::list_view(record)) {
        SegmentCast walk(*view, kaz_collision::unpacked_index(model, *record), x1, y1, z1, x2, y2, z2);
        walk.run();
        return walk.result();
    }
    return {x2, y2, z2, 0, 0, 1};
}

kaz::RealArray kaz__collision_cast_ray_buffer(int model, double x1, double y1, double z1, double x2,
                                              double y2, double z2) {
    return cast_buffer(model, kaz_model_get(model), x1, y1, z1, x2, y2, z2);
}

void kaz_collision::cast_buffer_with_reads(rt::Buffer triangles, rt::Buffer regions, const CastIndex& index,
                                           const CastSegment& cast) {
    // The casts owed were made with records 48 bytes apart, whatever the stride is now.
    const std::optional<BufferView> view = buffer_view(triangles, regions, 48);
    if (!view) return;
    SegmentCast walk(*view, &index, cast.from[0], cast.from[1], cast.from[2], cast.to[0], cast.to[1],
                     cast.to[2]);
    walk.run();
}
