#include <kaz/collision/cast_reads.h>

namespace kaz_collision {

void ReadTrace::add(const Passed& p) {
    if (count_ == kKept) {
        // The oldest is searched now: of it, only a leaf that names a triangle can matter.
        const std::int64_t naming = search(kept_[slot(0)], false).naming;
        if (naming >= 0) lastNaming_ = naming;
        first_ = slot(1);
        --count_;
    }
    kept_[slot(count_++)] = p;
}

ReadTrace::Found ReadTrace::search(const Passed& p, bool wantLeaf) const {
    Found f;
    if (p.block < 0) {
        f.leaf = p.list;
        f.naming = p.names ? p.list : -1;
    } else {
        search_block(p.cell, p.block, f, wantLeaf);
    }
    return f;
}

// The plain walk's last leaf in a block's cell (when wanted), and its last leaf that names a
// triangle, found from the end: the children its walk enters there, the last first, each searched
// the same way. The children entered follow from the cell and the segment alone: the entry child,
// then the one beyond each mid-plane crossing in axis order.
void ReadTrace::search_block(const WalkCell& cell, CastIndex::Ref ref, Found& f, bool wantLeaf) const {
    const CastIndex::Block& block = index_.blocks[static_cast<std::size_t>(ref)];
    for (int step = 3; step >= 0; --step) {
        int octant = 0;
        if (step > 0) {
            if (!crossing_octant(seg_, cell, step - 1, octant)) continue;
        } else {
            octant = entry_octant(seg_, cell);
        }
        found_child(block, cell, octant, f, wantLeaf);
        if (f.naming >= 0 && (!wantLeaf || f.leaf >= 0)) return;
    }
}

void ReadTrace::found_child(const CastIndex::Block& block, const WalkCell& cell, int octant, Found& f,
                            bool wantLeaf) const {
    const CastIndex::Ref child = index_.child(block, octant);
    if (CastIndex::is_leaf(child)) {
        if (f.leaf < 0) f.leaf = CastIndex::leaf_list(child);
        if (f.naming < 0 && CastIndex::names_triangle(block, octant)) f.naming = CastIndex::leaf_list(child);
    } else {
        search_block(child_cell(cell, octant), child, f, wantLeaf);
    }
}

}  // namespace kaz_collision
