#pragma once
// Internal: the segment cast's walk over the region tree, in the cast's own order, for any tree and
// any visitor: depth first over the cells the segment enters, a cell's children searched in this
// order: the child where the segment enters the cell, then the child beyond its crossing of the
// mid-plane of axis 0, 1 and 2 (each searched completely before the next axis is examined).
//
// Every computation is written as the cast defines it, in the same order, so that each result is the
// same to the bit: the corner F and edge V of a cell are added up and halved as the walk goes, the
// crossing points are the runtime's lerp, and every comparison is tolerant (1e-10).
//
// The tree (a Tree) says what a node is and names a block's children. The visitor decides, child by
// child, whether the walk goes down into it (a child it declines is as one searched without a hit:
// the walk goes on with the next axis), tests the leaves the walk reaches, and shortens the segment
// at a hit (CastSegment::hit).
#include <cstdint>

#include <kaz/runtime/numeric.h>

namespace kaz_collision {

// The segment as the walk holds it, relative to the region origin: the start s, the end e (moved to
// each hit), and d = e - s as rounded once (each e - s, lerp and equality of the two ends is written
// with it, which rounds the same); the normal of the last hit, (0, 0, 1) before one.
struct CastSegment {
    double s[3], e[3], d[3];
    double normal[3] = {0, 0, 1};

    CastSegment(const double from[3], const double to[3], const double origin[3]) {
        for (int k = 0; k < 3; ++k) {
            s[k] = from[k] - origin[k];
            e[k] = to[k] - origin[k];
            d[k] = e[k] - s[k];
        }
    }
    // The segment now ends at p, on the triangle `tri` (tri[9 + k]: its normal).
    template <class Triangle>
    void hit(const double p[3], const Triangle& tri) {
        for (int k = 0; k < 3; ++k) {
            normal[k] = tri[9 + k];
            e[k] = p[k];
            d[k] = e[k] - s[k];
        }
    }
};

// A cell as the walk adds it up: its minimum corner and its edge.
struct WalkCell {
    double F[3];
    double V;
};

// The child cell of `octant` (bit k: the upper half along axis k).
inline WalkCell child_cell(const WalkCell& cell, int octant) {
    const double h = cell.V / 2;
    WalkCell child{{cell.F[0], cell.F[1], cell.F[2]}, h};
    for (int k = 0; k < 3; ++k) {
        if (octant & (1 << k)) child.F[k] = cell.F[k] + h;
    }
    return child;
}

namespace walk_detail {

constexpr int kNextAxis[3] = {1, 2, 0};
constexpr int kLastAxis[3] = {2, 0, 1};

// The in-plane coordinates of the segment's point at t on a plane normal to axis j, relative to the
// cell's corner, and whether both lie within the cell's edge (the second is worked out only when the
// first does).
inline bool crosses_face(const CastSegment& seg, const WalkCell& cell, int j, double t, double c[3]) {
    const int a = kNextAxis[j], b = kLastAxis[j];
    c[a] = seg.s[a] + seg.d[a] * t - cell.F[a];
    if (rt::less(c[a], 0) || rt::greater(c[a], cell.V)) return false;
    c[b] = seg.s[b] + seg.d[b] * t - cell.F[b];
    return !rt::less(c[b], 0) && !rt::greater(c[b], cell.V);
}

}  // namespace walk_detail

// The entry step: the octant of the child where the segment enters the cell. The start's octant
// (bit k set where the start lies beyond the mid-plane of axis k), or, when the start lies outside
// the cell, the child where the segment enters it through the face on the start's side (of two such
// faces, the lower axis).
inline int entry_octant(const CastSegment& seg, const WalkCell& cell) {
    using namespace walk_detail;
    const double h = cell.V / 2;
    int octant = 0;
    for (int k = 0; k < 3; ++k) octant |= rt::greater(seg.s[k], cell.F[k] + h) ? 1 << k : 0;
    for (int j = 0; j < 3; ++j) {
        if (rt::equal(seg.d[j], 0)) continue;
        // The start lies within the cell's extent on this axis.
        if (!rt::less(seg.s[j], cell.F[j]) && !rt::greater(seg.s[j], cell.F[j] + cell.V)) continue;
        const double side = (octant >> j) & 1 ? 1.0 : 0.0;
        const double t = (cell.F[j] + side * cell.V - seg.s[j]) / seg.d[j];
        if (!rt::greater(t, 0) || !rt::less(t, 1)) continue;
        double c[3];
        if (crosses_face(seg, cell, j, t, c)) {
            const int a = kNextAxis[j], b = kLastAxis[j];
            return (octant & (1 << j)) | (rt::greater(c[a], h) ? 1 << a : 0) |
                   (rt::greater(c[b], h) ? 1 << b : 0);
        }
    }
    return octant;
}

// The crossing step for `axis`: the child beyond the segment's crossing of the cell's mid-plane of
// that axis, when the crossing lies within the segment (as shortened so far) and within the cell.
inline bool crossing_octant(const CastSegment& seg, const WalkCell& cell, int axis, int& octant) {
    using namespace walk_detail;
    const double h = cell.V / 2;
    const double mid = cell.F[axis] + h, s = seg.s[axis], e = seg.e[axis];
    // Both ends strictly on one side: the crossing's t, (mid - s) / (e - s) with the division and
    // subtractions rounded as written, is then below 0 or at least 1 (rounding keeps the order of the
    // differences), so it is rejected without computing it.
    if ((s < mid && e < mid) || (s > mid && e > mid)) return false;
    if (rt::equal(seg.d[axis], 0)) return false;
    const double t = (mid - s) / seg.d[axis];
    if (!rt::greater(t, 0) || !rt::less(t, 1)) return false;
    double c[3];
    if (!crosses_face(seg, cell, axis, t, c)) return false;
    const int a = kNextAxis[axis], b = kLastAxis[axis];
    octant = (rt::less(s, mid) ? 1 << axis : 0) | (!rt::less(c[a], h) ? 1 << a : 0) |
             (!rt::less(c[b], h) ? 1 << b : 0);
    return true;
}

// Where a walk starts: the node, its cell and its depth in the tree. The walk ends when it comes
// back to it.
template <class Node>
struct WalkStart {
    Node node;
    WalkCell cell;
    int depth = 0;
};

// The walk, from `start`, for at most `maxPasses` passes. Each pass works on the current node: a
// block entered for the first time descends into its entry child; a block resumed after a child
// descends into the child beyond its next mid-plane crossing; a leaf is tested; a node with no child
// left to search (or naming nothing in the tree) goes back up to its parent. A child deeper than
// Tree::kMaxDepth is searched as an empty cell.
//
// Tree:    Node; kMaxDepth; bool is_block(Node); bool is_leaf(Node); Node child(Node block, int octant).
// Visitor: bool enter(Node block, const WalkCell&, int octant): whether to go down into the child
//          (false: it counts as searched); void leaf(Node leaf, const WalkCell&).
// Whatever the visitor passes over is as if searched without a hit: nothing in it changes the
// segment, so the walk goes on exactly as it would after searching it.
template <class Tree, class Visitor>
void walk_cells(const Tree& tree, const CastSegment& seg, Visitor& visitor,
                const WalkStart<typename Tree::Node>& start, std::int64_t maxPasses) {
    using Node = typename Tree::Node;
    struct Frame {
        Node node;
        double F[3];
        int axis;
    };
    Frame stack[Tree::kMaxDepth];
    int depth = start.depth, height = 0;
    Node node = start.node;
    WalkCell cell = start.cell;
    int resume = -1;  // the first axis still to examine at the current node; -1 on entering it

    // Keeps the node to resume at `axis` + 1 and moves to the child of `octant`.
    const auto descend = [&](int axis, int octant) {
        if (depth == Tree::kMaxDepth) return false;
        if (!visitor.enter(node, cell, octant)) return false;
        stack[height++] = {node, {cell.F[0], cell.F[1], cell.F[2]}, axis};
        ++depth;
        const Node child = tree.child(node, octant);
        cell = child_cell(cell, octant);
        node = child;
        resume = -1;
        return true;
    };

    for (std::int64_t pass = 0; pass < maxPasses; ++pass) {
        bool descended = false;
        if (resume >= 0 || tree.is_block(node)) {
            if (resume < 0) {
                descended = descend(-1, entry_octant(seg, cell));
                resume = descended ? -1 : 0;
            }
            for (int axis = resume; !descended && axis < 3; ++axis) {
                int octant = 0;
                descended = crossing_octant(seg, cell, axis, octant) && descend(axis, octant);
            }
            if (descended) continue;
        } else if (tree.is_leaf(node)) {
            visitor.leaf(node, cell);
        }
        // Back to the parent with exactly the node and corner it had, and the edge doubled.
        if (height == 0) break;
        const Frame& frame = stack[--height];
        --depth;
        resume = frame.axis + 1;
        for (int k = 0; k < 3; ++k) cell.F[k] = frame.F[k];
        node = frame.node;
        cell.V = cell.V * 2;
    }
}

}  // namespace kaz_collision
