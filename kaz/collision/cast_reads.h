#pragma once
// Internal: the buffer form's read positions after a cast with the index.
//
// The plain walk reads each leaf it enters (its count and entries: the region buffer's position) and
// each triangle a leaf names (the triangle buffer's position), so the positions are those of the last
// leaf, and of the last leaf that names a triangle, that the plain walk enters. The walk with the
// index reads the leaves it tests, all of which name a triangle, and passes over the rest: leaves
// that name none, and leaves and blocks whose reach the segment misses. What it passed
// over after the last leaf it read is noted here in walk order (the latest kKept), and at the end
// searched from the newest: the plain walk in a cell passed over goes as the segment is then, since
// no hit came after (hits come only from leaves the walk reads), so its last reads there follow from
// the cell and the segment alone.
#include <array>
#include <cstdint>

#include <kaz/collision/data/cast_index.h>
#include <kaz/collision/data/cast_walk.h>
#include <kaz/collision/data/leaf_descent.h>

namespace kaz_collision {

class ReadTrace {
  public:
    ReadTrace(const CastIndex& index, const CastSegment& seg) : index_(index), seg_(seg) {}

    // A leaf the walk read (it names a triangle).
    void read(std::int64_t list) {
        lastNaming_ = list;
        count_ = 0;
    }
    // A leaf passed over, and whether it names a triangle.
    void passed_leaf(std::int64_t list, bool names) { add({{}, -1, list, names}); }
    // A block passed over, with its cell.
    void passed_block(CastIndex::Ref block, const WalkCell& cell) { add({cell, block, -1, false}); }

    // Leaves the buffers' positions where the plain walk's last reads leave them.
    template <class View>
    void settle(const View& view) {
        Found last;
        for (int i = count_ - 1; i >= 0 && last.naming < 0; --i) {
            const Found f = search(kept_[slot(i)], last.leaf < 0);
            if (last.leaf < 0) last.leaf = f.leaf;
            last.naming = f.naming;
        }
        if (last.leaf < 0) last.leaf = lastNaming_;
        if (last.naming < 0) last.naming = lastNaming_;
        if (last.leaf >= 0) view.read_leaf(last.leaf, leaf_entries(view, last.leaf));
        if (last.naming >= 0) {
            const std::int64_t n = leaf_entries(view, last.naming);
            view.read_triangle(view.triangle_number(view.value(last.naming + n)));
        }
        view.finish();
    }

  private:
    struct Passed {
        WalkCell cell;
        CastIndex::Ref block;  // or -1 for a leaf
        std::int64_t list;     // a leaf's
        bool names;            // a leaf's
    };
    // The last leaf found, and the last found that names a triangle (-1: none).
    struct Found {
        std::int64_t leaf = -1, naming = -1;
    };
    static constexpr int kKept = 32;

    int slot(int i) const { return (first_ + i) % kKept; }
    void add(const Passed& p);
    Found search(const Passed& p, bool wantLeaf) const;
    void search_block(const WalkCell& cell, CastIndex::Ref ref, Found& f, bool wantLeaf) const;
    void found_child(const CastIndex::Block& block, const WalkCell& cell, int octant, Found& f,
                     bool wantLeaf) const;

    const CastIndex& index_;
    const CastSegment& seg_;
    std::int64_t lastNaming_ = -1;    // the last leaf read, or found, that names a triangle
    std::array<Passed, kKept> kept_;  // what was passed over after it
    int first_ = 0, count_ = 0;
};

}  // namespace kaz_collision
