#include "collision/cast_ray.h"

#include <array>
#include <cstdint>

#include "collision/collision_view.h"
#include "collision/leaf_descent.h"
#include "collision/segment_triangle.h"
#include "runtime/numeric.h"

namespace {

using kaz_collision::to_index;

// The two other axes of an axis, in the order (axis + 1) mod 3, (axis + 2) mod 3.
constexpr int kNextAxis[3] = {1, 2, 0};
constexpr int kLastAxis[3] = {2, 0, 1};

// The walk over the region tree, depth first over the cells the segment enters. The tree's values
// are numbered as the list form numbers them; the buffer form's byte offsets (4 times these) only
// change how the values are addressed. Every computation is written as the system's cast writes it,
// in the same order, so that each result is the same to the bit.
template <class View>
class SegmentCast {
  public:
    SegmentCast(const View& view, double x1, double y1, double z1, double x2, double y2, double z2)
        : view_(view), count_(view.value_count()) {
        node_ = view.value(0);
        origin_ = view.origin();
        V_ = view.value(4);
        const double start[3] = {x1, y1, z1}, end[3] = {x2, y2, z2};
        for (int k = 0; k < 3; ++k) {
            s_[k] = start[k] - origin_[k];
            e_[k] = end[k] - origin_[k];
            d_[k] = e_[k] - s_[k];
        }
    }

    // Runs the walk. Each pass works on the current node: a node entered for the first time is an
    // internal node (descend into the child where the segment enters its cell), a leaf (test its
    // triangles) or a value naming nothing in the tree (an empty cell); a node resumed after a child
    // descends into the child beyond the segment's next mid-plane crossing. A node with no child
    // left to search goes back up to its parent.
    void run() {
        const std::int64_t maxPasses = kaz_cast_ray_pass_limit(count_);
        std::int64_t block = -1;  // the current internal node's block index
        for (std::int64_t pass = 0; pass < maxPasses; ++pass) {
            if (resume_ >= 0) {
                if (descend_beyond_crossing(block)) continue;
            } else if (!rt::greater(node_, 0)) {
                if (const std::optional<std::int64_t> leaf = to_index(-node_)) test_leaf(*leaf);
            } else if ((block = block_index(node_)) >= 0) {
                int hint = -1;
                const int octant = entry_octant(V_ / 2, hint);
                if (descend(block, -1, octant, hint)) continue;
                resume_ = 0;
                if (descend_beyond_crossing(block)) continue;
            }
            if (!resume_parent(block)) break;
        }
        view_.finish();
    }

    kaz::RealArray result() const {
        return {e_[0] + origin_[0], e_[1] + origin_[1], e_[2] + origin_[2],
                normal_[0],         normal_[1],         normal_[2]};
    }

  private:
    // The block an internal node's value names, or -1 when the block would lie outside the tree.
    std::int64_t block_index(double node) const {
        const std::optional<std::int64_t> block = to_index(node);
        return block && *block + 7 < count_ ? *block : -1;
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
        int octant = 0;
        for (int k = 0; k < 3; ++k) {
            if (rt::greater(s_[k], F_[k] + h)) octant |= 1 << k;
        }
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
            if ((inside >> j) & 1 || rt::equal(e_[j], s_[j])) continue;
            const double side = (octant >> j) & 1 ? 1.0 : 0.0;
            const double t = (F_[j] + side * V_ - s_[j]) / (e_[j] - s_[j]);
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
        if (entryHint_ >= 0) {
            // Known from the parent but at the upper end of the hint's axes.
            int inside = 7;
            for (int k = 0; k < 3; ++k) {
                if ((entryHint_ >> k) & 1 && rt::greater(s_[k], F_[k] + V_)) inside &= ~(1 << k);
            }
            return inside;
        }
        int inside = 0;
        for (int k = 0; k < 3; ++k) {
            if (!rt::less(s_[k], F_[k]) && !rt::greater(s_[k], F_[k] + V_)) inside |= 1 << k;
        }
        return inside;
    }

    // The child beyond the segment's crossing of the cell's mid-plane of `axis`, when the crossing
    // lies within the segment (as shortened so far) and within the cell.
    bool crossing_child(int axis, double h, int& octant) const {
        const double mid = F_[axis] + h, s = s_[axis], e = e_[axis];
        // Both ends strictly on one side: the crossing's t, (mid - s) / (e - s) with the division
        // and subtractions rounded as written, is then below 0 or at least 1 (rounding keeps the
        // order of the differences), so it is rejected without computing it.
        if ((s < mid && e < mid) || (s > mid && e > mid)) return false;
        if (rt::equal(e, s)) return false;
        const double t = (mid - s) / (e - s);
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
        c[a] = rt::lerp(s_[a], e_[a], t) - F_[a];
        if (rt::less(c[a], 0) || rt::greater(c[a], V_)) return false;
        c[b] = rt::lerp(s_[b], e_[b], t) - F_[b];
        return !rt::less(c[b], 0) && !rt::greater(c[b], V_);
    }

    // Keeps the node to resume at `axis` + 1 and moves to the child of `octant`. A child deeper than
    // any sound tree goes (a damaged tree's loop) is searched as an empty cell.
    bool descend(std::int64_t block, int axis, int octant, int hint = -1) {
        if (depth_ == kMaxRegionDepth) return false;
        stack_[static_cast<std::size_t>(depth_++)] = {node_, block, {F_[0], F_[1], F_[2]}, axis};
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

    // Back to the parent with exactly the node value and corner it had, and the edge doubled; false
    // at the root.
    bool resume_parent(std::int64_t& block) {
        if (depth_ == 0) return false;
        const Frame& frame = stack_[static_cast<std::size_t>(--depth_)];
        resume_ = frame.axis + 1;
        for (int k = 0; k < 3; ++k) F_[k] = frame.F[k];
        node_ = frame.node;
        block = frame.block;
        V_ = V_ * 2;
        return true;
    }

    // Tests the leaf's triangles in list order; each hit shortens the segment to it, so only a
    // strictly nearer triangle replaces it.
    void test_leaf(std::int64_t list) {
        kaz_collision::for_each_in_leaf(view_, list, [&](double number) {
            const std::int64_t t = view_.triangle_number(number);
            if (t < 0) return;
            // Read even when it is not tested again: the buffer form's reads move the read position.
            const typename View::Triangle tri = view_.triangle(t);
            if (tested_.seen(t)) return;
            double p[3];
            if (!kaz_collision::segment_meets_triangle(s_, d_, tri, p)) return;
            for (int k = 0; k < 3; ++k) {
                normal_[k] = tri[9 + k];
                e_[k] = p[k];
                d_[k] = e_[k] - s_[k];
            }
            tested_.clear();
        });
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
    };

    const View& view_;
    const std::int64_t count_;
    std::array<double, 3> origin_;
    double s_[3], e_[3], d_[3];  // start, end (moved to each hit), and e - s
    double normal_[3] = {0, 0, 1};
    double node_;              // the current node's value
    double F_[3] = {0, 0, 0};  // its cell's minimum corner
    double V_;                 // its cell's edge
    int resume_ = -1;          // the first axis still to examine there; -1 on entering it
    // On entering a node: -1, or the start is known to lie within its cell on every axis but
    // perhaps at the upper end of the axes whose bit is set.
    int entryHint_ = -1;
    int depth_ = 0;
    std::array<Frame, kMaxRegionDepth> stack_;
    TestedTriangles tested_;
};

template <class View>
kaz::RealArray cast(const View& view, double x1, double y1, double z1, double x2, double y2, double z2) {
    SegmentCast<View> walk(view, x1, y1, z1, x2, y2, z2);
    walk.run();
    return walk.result();
}

}  // namespace

kaz::RealArray kaz_collision_cast_ray(int model, double x1, double y1, double z1, double x2, double y2,
                                      double z2) {
    const ModelRecord* record = kaz_model_get(model);
    if (record == nullptr || !record->colTriGrid) {
        return kaz__collision_cast_ray_buffer(model, x1, y1, z1, x2, y2, z2);
    }
    if (const auto view = kaz_collision::list_view(record)) return cast(*view, x1, y1, z1, x2, y2, z2);
    return {x2, y2, z2, 0, 0, 1};
}

kaz::RealArray kaz__collision_cast_ray_buffer(int model, double x1, double y1, double z1, double x2,
                                              double y2, double z2) {
    if (const auto view = kaz_collision::buffer_view(kaz_model_get(model))) {
        return cast(*view, x1, y1, z1, x2, y2, z2);
    }
    return {x2, y2, z2, 0, 0, 1};
}
