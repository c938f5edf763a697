#include <kaz/collision/cast_ray.h>

#include <array>
#include <cstdint>
#include <type_traits>

#include <kaz/collision/cast_index_walk.h>
#include <kaz/collision/cast_reads.h>
#include <kaz/collision/collision_forms.h>
#include <kaz/collision/data/cast_walk.h>
#include <kaz/collision/data/leaf_descent.h>
#include <kaz/collision/segment_triangle.h>
#include <kaz/collision/tested_triangles.h>
#include <kaz/runtime/numeric.h>

namespace {

using kaz_collision::CastIndex;
using kaz_collision::CastSegment;
using kaz_collision::WalkCell;
using kaz_collision::WalkStart;

// ---- The walk without an index: every cell the segment enters, every triangle of every leaf.

// The tree as the values classify it, read from the view.
template <class View>
struct ValueTree {
    using Node = double;
    static constexpr int kMaxDepth = kMaxRegionDepth;
    const View& view;

    // The block a value names, or -1 when the block would lie outside the tree.
    std::int64_t block_of(double node) const {
        const std::optional<std::int64_t> block = kaz_collision::to_index(node);
        return block && *block + 7 < view.value_count() ? *block : -1;
    }
    bool is_block(double node) const { return rt::greater(node, 0) && block_of(node) >= 0; }
    bool is_leaf(double node) const { return !rt::greater(node, 0) && kaz_collision::to_index(-node); }
    double child(double node, int octant) const { return view.value(block_of(node) + octant); }
};

template <class View>
class EveryTriangle {
  public:
    EveryTriangle(const View& view, CastSegment& seg) : view_(view), seg_(seg) {}
    bool enter(double, const WalkCell&, int) { return true; }
    void leaf(double node, const WalkCell&) {
        kaz_collision::for_each_in_leaf(view_, *kaz_collision::to_index(-node), [&](double number) {
            const std::int64_t t = view_.triangle_number(number);
            if (t < 0) return;
            // Read even when it is not tested again: the buffer form's reads move the read position.
            const typename View::Triangle tri = view_.triangle(t);
            if (tested_.seen(t)) return;
            double p[3];
            if (!kaz_collision::segment_meets_triangle(seg_.s, seg_.d, tri, p)) return;
            seg_.hit(p, tri);
            tested_.clear();
        });
    }

  private:
    const View& view_;
    CastSegment& seg_;
    kaz_collision::TestedTriangles<7> tested_;
};

template <class View>
void walk_plain(const View& view, CastSegment& seg) {
    const ValueTree<View> tree{view};
    EveryTriangle<View> visitor(view, seg);
    const WalkStart<double> root{view.value(0), {{0, 0, 0}, view.value(4)}, 0};
    kaz_collision::walk_cells(tree, seg, visitor, root, kaz_cast_ray_pass_limit(view.value_count()));
    view.finish();
}

// ---- Which walk serves.

// The record's index, when it serves these buffers as they are now (read as records 48 bytes apart
// from two separate buffers).
const CastIndex* buffer_index(const ModelRecord& record, const kaz_collision::BufferView& view) {
    const CollisionCastIndex& c = record.castIndex;
    const bool serves = view.plain() && c.made_from(view.triangle_buffer(), view.triangle_changes(),
                                                    view.region_buffer(), view.region_changes());
    return serves ? c.index.get() : nullptr;
}

// The record's index, when it serves the very grid and list the record holds.
const CastIndex* unpacked_index(const ModelRecord& record) {
    const CollisionCastIndex& c = record.castIndex;
    const auto same = [](const std::weak_ptr<const void>& a, const auto& b) {
        return !a.owner_before(b) && !b.owner_before(a);
    };
    if (!c.index || !record.colTriGrid || !same(c.grid, record.colTriGrid) ||
        !same(c.list, record.colRegionList))
        return nullptr;
    return c.index.get();
}

kaz::RealArray result(const CastSegment& seg, const std::array<double, 3>& o) {
    return {seg.e[0] + o[0], seg.e[1] + o[1], seg.e[2] + o[2], seg.normal[0], seg.normal[1], seg.normal[2]};
}

// The cast on one form's view: with the index when it serves and the segment lies within the bound
// its boxes hold for, else the plain walk; the buffer form's read positions end as the plain walk's.
template <class View>
kaz::RealArray cast_on(const View& view, const CastIndex* index, const double from[3], const double to[3]) {
    const std::array<double, 3> o = view.origin();
    CastSegment seg(from, to, o.data());
    kaz_collision::SegmentReach reach;
    if (index != nullptr) reach.set(seg.s, seg.e, seg.d, index->magnitude);
    if (index == nullptr || !reach.active()) {
        walk_plain(view, seg);
    } else if constexpr (std::is_same_v<View, kaz_collision::BufferView>) {
        kaz_collision::ReadTrace trace(*index, seg);
        kaz_collision::walk_with_index(view, *index, seg, reach, trace);
        trace.settle(view);
    } else {
        kaz_collision::NoTrace trace;
        kaz_collision::walk_with_index(view, *index, seg, reach, trace);
    }
    return result(seg, o);
}

kaz::RealArray cast_buffer(const ModelRecord* record, double x1, double y1, double z1, double x2, double y2,
                           double z2) {
    const auto view = kaz_collision::buffer_view(record);
    if (!view) return {x2, y2, z2, 0, 0, 1};
    const double from[3] = {x1, y1, z1}, to[3] = {x2, y2, z2};
    return cast_on(*view, buffer_index(*record, *view), from, to);
}

}  // namespace

kaz::RealArray kaz_collision_cast_ray(int model, double x1, double y1, double z1, double x2, double y2,
                                      double z2) {
    const ModelRecord* record = kaz_model_get(model);
    if (record == nullptr || !record->colTriGrid) return cast_buffer(record, x1, y1, z1, x2, y2, z2);
    const auto view = kaz_collision::list_view(record);
    if (!view) return {x2, y2, z2, 0, 0, 1};
    const double from[3] = {x1, y1, z1}, to[3] = {x2, y2, z2};
    return cast_on(*view, unpacked_index(*record), from, to);
}

kaz::RealArray kaz__collision_cast_ray_buffer(int model, double x1, double y1, double z1, double x2,
                                              double y2, double z2) {
    return cast_buffer(kaz_model_get(model), x1, y1, z1, x2, y2, z2);
}
