#pragma once
// Internal: the segment cast's walk with the index (collision/data/cast_index.h): the cast's own walk
// (collision/data/cast_walk.h), which the index's boxes let pass over every child, crossing and
// triangle whose reach the segment misses (collision/data/cast_reach.h). Leaves are tested in place;
// the triangles of a leaf are tested in list order, those whose box meets the part of the segment
// near the leaf. In the buffer form, what is passed over goes to the read trace
// (collision/cast_reads.h).
#include <emmintrin.h>
#include <algorithm>
#include <cstdint>

#include <kaz/collision/cast_reads.h>
#include <kaz/collision/data/cast_index.h>
#include <kaz/collision/data/cast_walk.h>
#include <kaz/collision/data/leaf_descent.h>
#include <kaz/collision/segment_triangle.h>
#include <kaz/collision/tested_triangles.h>

namespace kaz_collision {

struct IndexTree {
    using Node = CastIndex::Ref;
    static constexpr int kMaxDepth = CastIndex::kMaxDepth;
    const CastIndex& index;
    static bool is_block(Node n) { return n >= 0; }
    static bool is_leaf(Node n) { return n < 0; }
    Node child(Node n, int octant) const {
        return index.child(index.blocks[static_cast<std::size_t>(n)], octant);
    }
};

// A box in the triangles' codes, to be met by the boxes of triangles: lanes 0 to 2 hold its highest
// codes (a triangle whose lo lies above one misses), lanes 3 to 5 its lowest (a triangle whose hi
// lies below one misses); the others never decide.
class TriangleCodes {
  public:
    TriangleCodes(const CastIndex& index, const DoubleBox& box) {
        // Rounding to nearest and the truncation may put a code one step inward of the box's; the
        // codes of the triangles' boxes are rounded outward by one more step. A query's codes lie in
        // 1 .. 65534 (not a number: 1), so the ends (no bound) never decide against a box.
        const __m128d one = _mm_set1_pd(1), top = _mm_set1_pd(65534), bias = _mm_set1_pd(32768);
        __m128i lows[2], highs[2];
        for (int h = 0; h < 2; ++h) {
            const __m128d start = _mm_loadu_pd(index.frameLo + 2 * h),
                          inverse = _mm_loadu_pd(index.frameInverse + 2 * h);
            const __m128d lo = _mm_mul_pd(_mm_sub_pd(_mm_load_pd(box.lo + 2 * h), start), inverse);
            const __m128d hi =
                _mm_add_pd(_mm_mul_pd(_mm_sub_pd(_mm_load_pd(box.hi + 2 * h), start), inverse), one);
            lows[h] = _mm_cvttpd_epi32(_mm_sub_pd(_mm_min_pd(_mm_max_pd(lo, one), top), bias));
            highs[h] = _mm_cvttpd_epi32(_mm_sub_pd(_mm_min_pd(_mm_max_pd(hi, one), top), bias));
        }
        // (x, y, z) as 16-bit lanes.
        const __m128i low = _mm_packs_epi32(_mm_unpacklo_epi64(lows[0], lows[1]), _mm_setzero_si128());
        const __m128i high = _mm_packs_epi32(_mm_unpacklo_epi64(highs[0], highs[1]), _mm_setzero_si128());
        const __m128i lanes012 = _mm_set_epi16(0, 0, 0, 0, 0, -1, -1, -1);
        // highs in lanes 0 to 2, the largest code elsewhere; lows in lanes 3 to 5, the smallest elsewhere.
        highest_ =
            _mm_or_si128(_mm_and_si128(high, lanes012), _mm_andnot_si128(lanes012, _mm_set1_epi16(32767)));
        const __m128i lows345 = _mm_slli_si128(_mm_and_si128(low, lanes012), 6);
        const __m128i lanes345 = _mm_slli_si128(lanes012, 6);
        lowest_ = _mm_or_si128(lows345, _mm_andnot_si128(lanes345, _mm_set1_epi16(-32768)));
    }
    // Whether the box of a triangle (lo x, y, z, hi x, y, z and whatever follows) meets this one.
    bool meets(const CastIndex::TriangleBox& t) const {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&t));
        return _mm_movemask_epi8(_mm_or_si128(_mm_cmpgt_epi16(v, highest_), _mm_cmpgt_epi16(lowest_, v))) ==
               0;
    }

  private:
    __m128i highest_, lowest_;
};

// The walk's visitor: passes over what cannot stop the segment, tests the leaves it meets in place.
template <class View, class Trace>
class IndexedTriangles {
  public:
    IndexedTriangles(const View& view, const CastIndex& index, CastSegment& seg, SegmentReach& reach,
                     Trace& trace)
        : view_(view), index_(index), seg_(seg), reach_(reach), trace_(trace) {}

    bool enter(CastIndex::Ref parent, const WalkCell& cell, int octant) {
        const CastIndex::Block& block = index_.blocks[static_cast<std::size_t>(parent)];
        const CastIndex::Ref child = index_.child(block, octant);
        if (CastIndex::is_leaf(child)) {
            const std::int64_t list = CastIndex::leaf_list(child);
            // Its entries are read next, unless the segment misses the leaf's reach.
            _mm_prefetch(static_cast<const char*>(view_.address(list)), _MM_HINT_T0);
            const DoubleBox box = CastIndex::child_box(block, octant, cell);
            DoubleBox part;
            if (!CastIndex::names_triangle(block, octant) || !reach_.clip(box, part)) {
                trace_.passed_leaf(list, CastIndex::names_triangle(block, octant));
            } else {
                test(list, box, part);
                trace_.read(list);
            }
            return false;
        }
        if (reach_.misses(CastIndex::child_box(block, octant, cell))) {
            trace_.passed_block(child, child_cell(cell, octant));
            return false;
        }
        return true;
    }
    // The root as a leaf (one that lists no triangle reads none); rare, so kept out of the walk.
    [[gnu::noinline]] void leaf(CastIndex::Ref node, const WalkCell&) {
        const std::int64_t list = CastIndex::leaf_list(node);
        if (leaf_entries(view_, list) == 0) {
            trace_.passed_leaf(list, false);
            return;
        }
        const DoubleBox everywhere = to_doubles(kReachEverywhere);
        DoubleBox part;
        if (reach_.clip(everywhere, part)) test(list, everywhere, part);
        trace_.read(list);
    }

  private:
    // Tests the leaf's triangles in list order, those whose reach meets the part of the segment near
    // the leaf (`part`, within the leaf's reach `box`); each hit shortens the segment. The entries are
    // sifted a run at a time, without a branch an entry, and those left are tested in order; after a
    // hit, those left of the run were sifted with the longer segment's part, which holds the shorter's.
    void test(std::int64_t list, const DoubleBox& box, DoubleBox part) {
        constexpr std::int64_t kRun = CastIndex::kWindow;
        const std::int64_t n = leaf_entries(view_, list);
        const CastIndex::TriangleBox* boxes = index_.triangles.data();
        // A long leaf is sifted by the runs of its entries that lie in one window of values, those
        // whose union of boxes the part misses passed over whole.
        const bool windowed = n >= CastIndex::kLongLeaf && !index_.windows.empty();
        TriangleCodes codes(index_, part);
        std::int32_t kept[kRun];
        for (std::int64_t first = list + 1, end = list + 1 + n, last; first < end; first = last) {
            last = std::min(windowed ? (first | (kRun - 1)) + 1 : first + kRun, end);
            if (windowed &&
                !codes.meets(index_.windows[static_cast<std::size_t>(first >> CastIndex::kWindowBits)]))
                continue;
            int count = 0;
            for (std::int64_t k = first; k < last; ++k) {
                const auto t = static_cast<std::int32_t>(view_.value(k));
                kept[count] = t;
                count += codes.meets(boxes[t]) ? 1 : 0;
            }
            for (int i = 0; i < count; ++i) {
                const std::int32_t t = kept[i];
                if (tested_.seen(t)) continue;
                const typename View::Triangle tri = view_.record(t);
                double p[3];
                if (!segment_meets_triangle(seg_.s, seg_.d, tri, p)) continue;
                seg_.hit(p, tri);
                tested_.clear();
                // The reach stays active: the hit lies between the segment's ends, within the bound.
                reach_.set(seg_.s, seg_.e, seg_.d, index_.magnitude);
                if (!reach_.clip(box, part)) return;
                codes = TriangleCodes(index_, part);
            }
        }
    }

    const View& view_;
    const CastIndex& index_;
    CastSegment& seg_;
    SegmentReach& reach_;
    Trace& trace_;
    TestedTriangles<4> tested_;
};

// No read positions to keep (the unpacked form).
struct NoTrace {
    void read(std::int64_t) {}
    void passed_leaf(std::int64_t, bool) {}
    void passed_block(CastIndex::Ref, const WalkCell&) {}
};

// Whether the descent from the root reaches the start cell: on the way, the start lies beyond (by
// the tolerance) every mid-plane the cell lies above and the segment's box above it, and the box
// below every one it lies below (so the start is below it too); the largest and the smallest of them
// decide them all. The start must lie inside the root's cube.
inline bool descends_to(const CastIndex::StartCell& start, const CastSegment& seg, const DoubleBox& whole,
                        double edge) {
    const __m128d eps = _mm_set1_pd(rt::kEpsilon), minusEps = _mm_set1_pd(-rt::kEpsilon);
    int fits = 0;
    for (int p = 0; p < 2; ++p) {
        const __m128d s = p ? _mm_set1_pd(seg.s[2]) : _mm_loadu_pd(seg.s);
        const __m128d lo = p ? _mm_set1_pd(whole.lo[2]) : _mm_load_pd(whole.lo);
        const __m128d hi = p ? _mm_set1_pd(whole.hi[2]) : _mm_load_pd(whole.hi);
        const __m128d above = p ? _mm_set1_pd(start.above[2]) : _mm_loadu_pd(start.above);
        const __m128d below = p ? _mm_set1_pd(start.below[2]) : _mm_loadu_pd(start.below);
        const __m128d ok =
            _mm_and_pd(_mm_and_pd(_mm_cmpgt_pd(_mm_sub_pd(s, above), eps), _mm_cmpgt_pd(lo, above)),
                       _mm_cmplt_pd(hi, below));
        const __m128d inside =
            _mm_and_pd(_mm_cmpnlt_pd(s, minusEps), _mm_cmpngt_pd(_mm_sub_pd(s, _mm_set1_pd(edge)), eps));
        fits |= _mm_movemask_pd(_mm_and_pd(ok, inside)) << 2 * p;
    }
    return (fits & 7) == 7;
}

// Where the walk with the index starts: below the root, as the walk would go, through every block
// whose cell holds the whole segment (and every point the test can return for it) strictly inside one
// child's cell. Above it the walk would only enter that child (the start inside the cell: the entry's
// own tests) and, coming back, find that the segment crosses none of the cell's mid-planes (both ends
// strictly on one side: the crossing tests' first comparison), so nothing above it reads or tests
// anything. `box` becomes the start's reach, when it has a parent. The descent starts at the index's
// start cell that holds the start when the descent would reach it.
inline WalkStart<CastIndex::Ref> common_cell(const CastIndex& index, const CastSegment& seg,
                                             const SegmentReach& reach, DoubleBox& box, bool& boxed) {
    WalkStart<CastIndex::Ref> at{index.root, {{0, 0, 0}, index.edge}, 0};
    const CastIndex::Block* parent = nullptr;
    int entered = 0;
    WalkCell parentCell{};
    // Lanes (x, y) and (z, z), each lane compared exactly as the one-axis-at-a-time tests compare.
    const DoubleBox whole = to_doubles(reach.box());
    if (!index.startSlots.empty()) {
        // The start cell by the start's coordinates, when the descent would reach it.
        std::size_t slot = 0;
        bool found = true;
        for (int k = 2; k >= 0; --k) {
            const double c = seg.s[k] * index.startScale;
            found = found && c >= 0 && c < CastIndex::kStartCells;
            slot = slot * CastIndex::kStartCells + (found ? static_cast<std::size_t>(c) : 0);
        }
        const std::int32_t start = found ? index.startSlots[slot] : -1;
        if (start >= 0) {
            const CastIndex::StartCell& cell = index.starts[static_cast<std::size_t>(start)];
            if (descends_to(cell, seg, whole, index.edge)) {
                at = {cell.node, cell.cell, CastIndex::kStartDepth};
                parent = &index.blocks[static_cast<std::size_t>(cell.parent)];
                entered = cell.octant;
                parentCell = cell.parentCell;
            }
        }
    }
    const __m128d s[2] = {_mm_loadu_pd(seg.s), _mm_set1_pd(seg.s[2])};
    const __m128d lo[2] = {_mm_load_pd(whole.lo), _mm_set1_pd(whole.lo[2])};
    const __m128d hi[2] = {_mm_load_pd(whole.hi), _mm_set1_pd(whole.hi[2])};
    const __m128d eps = _mm_set1_pd(rt::kEpsilon), minusEps = _mm_set1_pd(-rt::kEpsilon);
    while (at.node >= 0 && at.depth + 1 < CastIndex::kMaxDepth) {
        const WalkCell& cell = at.cell;
        const __m128d h = _mm_set1_pd(cell.V / 2), V = _mm_set1_pd(cell.V);
        const __m128d F[2] = {_mm_loadu_pd(cell.F), _mm_set1_pd(cell.F[2])};
        int upper = 0, fits = 0;
        for (int p = 0; p < 2; ++p) {
            const __m128d mid = _mm_add_pd(F[p], h);
            // The start beyond the mid-plane (rt::greater), and every end the segment can have on
            // the start's side of it.
            const __m128d up = _mm_cmpgt_pd(_mm_sub_pd(s[p], mid), eps);
            const __m128d side = _mm_or_pd(_mm_and_pd(up, _mm_cmpgt_pd(lo[p], mid)),
                                           _mm_andnot_pd(up, _mm_cmplt_pd(hi[p], mid)));
            // The start within the cell's extent (not rt::less than its corner, not rt::greater than
            // its far end).
            const __m128d inside = _mm_and_pd(_mm_cmpnlt_pd(_mm_sub_pd(s[p], F[p]), minusEps),
                                              _mm_cmpngt_pd(_mm_sub_pd(s[p], _mm_add_pd(F[p], V)), eps));
            upper |= _mm_movemask_pd(up) << 2 * p;
            fits |= _mm_movemask_pd(_mm_and_pd(side, inside)) << 2 * p;
        }
        if ((fits & 7) != 7) break;
        const int octant = upper & 7;
        const CastIndex::Block& block = index.blocks[static_cast<std::size_t>(at.node)];
        const CastIndex::Ref child = index.child(block, octant);
        if (CastIndex::is_leaf(child)) break;
        parent = &block;
        entered = octant;
        parentCell = cell;
        at = {child, child_cell(cell, octant), at.depth + 1};
    }
    boxed = parent != nullptr;
    if (boxed) box = CastIndex::child_box(*parent, entered, parentCell);
    return at;
}

// The walk with the index, from the common cell of the segment.
template <class View, class Trace>
void walk_with_index(const View& view, const CastIndex& index, CastSegment& seg, SegmentReach& reach,
                     Trace& trace) {
    DoubleBox box;
    bool boxed = false;
    const WalkStart<CastIndex::Ref> start = common_cell(index, seg, reach, box, boxed);
    // A cell whose reach the segment misses holds nothing that can stop it.
    if (boxed && reach.misses(box)) {
        trace.passed_block(start.node, start.cell);
        return;
    }
    IndexedTriangles<View, Trace> visitor(view, index, seg, reach, trace);
    walk_cells(IndexTree{index}, seg, visitor, start, INT64_MAX);
}

}  // namespace kaz_collision
