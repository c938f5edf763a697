/*
 * Mirrors a model's region tree into flat arrays that a segment cast can walk, with a reach box
 * for each triangle, leaf and block. The builder works out the triangles' boxes first, then goes
 * down the tree once, joining boxes on the way back up, and gives up with nullptr when the tree is
 * damaged or fails a bound. Last, it may record the blocks four levels down as shortcuts for the
 * descent. A separate query goes down the finished index to tell whether a segment's box can meet
 * a leaf that names a triangle.
 */
#include <kaz/collision/cast_index.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include <kaz/collision/cast_ray.h>
#include <kaz/collision/leaf_descent.h>
#include <kaz/collision/region_lookup.h>
#include <kaz/runtime/numeric.h>

namespace kaz_collision {

namespace {

// Reach boxes are made for segments up to this many times the data's own extent from the origin.
constexpr double kMagnitudeRoom = 64;

template <class View>
class IndexBuilder {
  public:
    // `reads`: the buffer form's index, which keeps what the plain walk reads of each leaf, and its
    // empty leaves as leaves of no triangles instead of kEmptyLeaf.
    IndexBuilder(const View& view, bool reads) : view_(view), count_(view.value_count()), reads_(reads) {}

    std::unique_ptr<const CastIndex> build() {
        // Values 0 to 4 (the root's child value, the origin and the root edge) are read below
        // without a further test, so a shorter tree must stop here.
        if (count_ < 8) return nullptr;
        auto index = std::make_unique<CastIndex>();
        index_ = index.get();
        // Must come before classify, because leaf() looks up triangleReach for the entries it
        // gathers.
        reach_triangles();
        blockSeen_.assign(static_cast<std::size_t>(count_), false);
        std::int64_t height = 0;
        // classify only ever clears this, at the first block whose ends do not agree. The index is
        // still returned then, just without start cells.
        index_->cornersExact = true;
        const std::array<double, 3> corner = {0, 0, 0};
        for (int k = 0; k < 3; ++k) index_->origin[k] = view_.value(1 + k);
        index_->root = classify(view_.value(0), 0, corner, view_.value(4), height);
        // The height is known only after the whole tree has been mirrored, so these tests come
        // last and throw the finished work away when one fails.
        if (failed_ || !walks_stay_below_the_pass_limit(height) || !edge_halves_exactly(height))
            return nullptr;
        // A start cell is a block at depth 4, and a block has at least one level below it, so the
        // tree needs a height of 5 or more to hold one.
        if (index_->cornersExact && height > CastIndex::kStartDepth) index_start_cells();
        return index;
    }

  private:
    // Takes two rounds over the triangles, since each box depends on the final magnitude. With a
    // root edge of 100 and a largest value of 250, the magnitude is 64 * 250 = 16000, unless
    // kMaxReachMagnitude is smaller.
    void reach_triangles() {
        const std::int64_t n = view_.triangle_count();
        double extent = std::max(1.0, std::fabs(view_.value(4)));
        for (std::int64_t t = 0; t < n; ++t) {
            const typename View::Triangle tri = view_.triangle(t);
            for (int k = 0; k < 9; ++k) {
                const double v = std::fabs(tri[k]);
                // Values that are not numbers fail the first comparison and huge ones the second,
                // so a single bad triangle cannot stretch the magnitude for the rest.
                if (v > extent && v <= kMaxReachMagnitude) extent = v;
            }
        }
        index_->magnitude = std::min(kMagnitudeRoom * extent, kMaxReachMagnitude);
        index_->triangleReach.resize(static_cast<std::size_t>(n));
        for (std::int64_t t = 0; t < n; ++t) {
            const typename View::Triangle tri = view_.triangle(t);
            double values[12];
            for (int k = 0; k < 12; ++k) values[k] = tri[k];
            index_->triangleReach[static_cast<std::size_t>(t)] = triangle_reach(values, index_->magnitude);
        }
    }

    // The child value `v` at `depth`, of the cell with that corner and edge as the walk works them
    // out, as the walk reads it; `height` becomes the levels below it.
    std::int32_t classify(double v, int depth, const std::array<double, 3>& corner, double edge,
                          std::int64_t& height) {
        height = 0;
        if (failed_) return CastIndex::kNothing;
        if (!rt::greater(v, 0)) {
            const std::optional<std::int64_t> list = to_index(-v);
            return list ? leaf(*list) : CastIndex::kNothing;
        }
        const std::optional<std::int64_t> block = to_index(v);
        // All eight child values must lie in the tree: with 20 values, a block at 12 fits (12 + 7
        // = 19) and one at 13 counts as nothing.
        if (!block || *block + 7 >= count_) return CastIndex::kNothing;
        // The walk enters no child below kMaxRegionDepth; a block met twice is a damaged tree.
        if (depth + 1 >= kMaxRegionDepth || *block < 0 || blockSeen_[static_cast<std::size_t>(*block)]) {
            // From here each further call of classify returns at once, and build gives nullptr.
            failed_ = true;
            return CastIndex::kNothing;
        }
        blockSeen_[static_cast<std::size_t>(*block)] = true;
        const double half = edge / 2;
        for (int k = 0; k < 3; ++k) {
            if (!((corner[k] + half) + half == corner[k] + edge)) index_->cornersExact = false;
        }
        const auto ref = static_cast<std::int32_t>(index_->blocks.size());
        // Pushed before its children so that its number is fixed; the reach is filled in once they
        // are known. The recursion can grow the vector and move its elements, so the block is
        // looked up by number each time and no reference to it is kept.
        index_->blocks.push_back({kReachNowhere, {}, *block});
        ReachBox reach = kReachNowhere;
        for (int o = 0; o < 8; ++o) {
            std::int64_t below = 0;
            std::array<double, 3> inner = corner;
            for (int k = 0; k < 3; ++k) {
                if (o & (1 << k)) inner[k] = inner[k] + half;
            }
            const std::int32_t child = classify(view_.value(*block + o), depth + 1, inner, half, below);
            // A leaf or nothing has height 0, so a block with only such children has height 1.
            height = std::max(height, below + 1);
            index_->blocks[static_cast<std::size_t>(ref)].child[o] = child;
            reach = reach_union(reach, reach_of(child));
        }
        index_->blocks[static_cast<std::size_t>(ref)].reach = reach;
        return ref;
    }

    // Appends the list's triangles and their boxes, then gives the leaf's reference. The entry
    // count includes entries that name no triangle, while leaf.count leaves them out, so a leaf
    // can have entries and still a count of 0.
    std::int32_t leaf(std::int64_t list) {
        CastIndex::Leaf leaf{kReachNowhere, static_cast<std::uint32_t>(index_->triangles.size()),
                             static_cast<std::uint32_t>(index_->groupReach.size()), 0};
        const std::int64_t entries = for_each_in_leaf(view_, list, [&](double entry) {
            const std::int64_t t = view_.triangle_number(entry);
            if (t < 0) return;
            const ReachBox& reach = index_->triangleReach[static_cast<std::size_t>(t)];
            // Each new group starts with all four lanes at kReachNowhere. Six triangles take two
            // groups, and the last two lanes of the second keep that value.
            if (leaf.count % CastIndex::kGroup == 0) {
                index_->groupReach.emplace_back();
                for (int lane = 0; lane < 4; ++lane)
                    set_group_lane(index_->groupReach.back(), lane, kReachNowhere);
            }
            set_group_lane(index_->groupReach.back(), static_cast<int>(leaf.count % CastIndex::kGroup),
                           reach);
            index_->triangles.push_back(static_cast<std::int32_t>(t));
            leaf.reach = reach_union(leaf.reach, reach);
            ++leaf.count;
        });
        if (list < 0 || list >= count_) return CastIndex::kNothing;
        if (entries == 0 && !reads_) return CastIndex::kEmptyLeaf;
        index_->leaves.push_back(leaf);
        // Pushed in step with leaves, so that one number serves for both vectors.
        if (reads_) index_->leafLists.push_back({list, entries});
        // The first leaf becomes -3, the second -4, and so on, clear of kNothing and kEmptyLeaf.
        return CastIndex::kFirstLeaf - static_cast<std::int32_t>(index_->leaves.size() - 1);
    }

    // The blocks kStartDepth levels down, as the walk goes down to them from the root.
    void index_start_cells() {
        const double edge = view_.value(4);
        index_->startScale = CastIndex::kStartCells / edge;
        // A root edge of 0 gives an infinite scale and a negative edge a negative one; no start
        // cells are made then.
        if (!std::isfinite(index_->startScale) || !(index_->startScale > 0)) return;
        index_->startEdge = static_cast<float>(edge / CastIndex::kStartCells);
        index_->startCells.assign(std::size_t{1} << (3 * CastIndex::kStartDepth), -1);
        CastIndex::StartCell cell{};
        for (int k = 0; k < 3; ++k) {
            cell.corner[k] = 0;
            cell.above[k] = -kInfinityDouble;
            cell.below[k] = kInfinityDouble;
        }
        cell.edge = edge;
        start_cells_below(index_->root, 0, cell, {0, 0, 0});
    }
    void start_cells_below(std::int32_t ref, int depth, const CastIndex::StartCell& cell,
                           std::array<int, 3> at) {
        // A branch that ends above the start depth makes no start cell, and its slots keep the -1.
        if (ref < 0) return;
        if (depth == CastIndex::kStartDepth) {
            CastIndex::StartCell made = cell;
            made.here = ref;
            // x varies fastest: the cell at x 3, y 2, z 1 has slot (1 * 16 + 2) * 16 + 3 = 291.
            const std::size_t slot =
                (static_cast<std::size_t>(at[2]) * CastIndex::kStartCells + static_cast<std::size_t>(at[1])) *
                    CastIndex::kStartCells +
                static_cast<std::size_t>(at[0]);
            index_->startCells[slot] = static_cast<std::int32_t>(index_->starts.size());
            index_->starts.push_back(made);
            return;
        }
        const CastIndex::Block& block = index_->blocks[static_cast<std::size_t>(ref)];
        const double h = cell.edge / 2;
        for (int o = 0; o < 8; ++o) {
            CastIndex::StartCell inner = cell;
            std::array<int, 3> innerAt = at;
            for (int k = 0; k < 3; ++k) {
                const double mid = cell.corner[k] + h;
                const bool upper = (o >> k) & 1;
                if (upper) {
                    inner.corner[k] = mid;
                    // With a root edge of 16, going to the upper and then the lower side of x
                    // gives above = 8 and then below = 12, the tightest planes around the cell.
                    inner.above[k] = std::max(inner.above[k], mid);
                } else {
                    inner.below[k] = std::min(inner.below[k], mid);
                }
                // Each level adds a binary digit: upper, lower, upper, upper gives 1, 2, 5, 11.
                innerAt[static_cast<std::size_t>(k)] = 2 * at[static_cast<std::size_t>(k)] + (upper ? 1 : 0);
            }
            inner.edge = h;
            inner.node = view_.value(block.at + o);
            inner.octant = o;
            start_cells_below(block.child[o], depth + 1, inner, innerAt);
        }
    }

    const ReachBox& reach_of(std::int32_t ref) const {
        if (ref >= 0) return index_->blocks[static_cast<std::size_t>(ref)].reach;
        if (CastIndex::is_leaf(ref))
            return index_->leaves[static_cast<std::size_t>(CastIndex::kFirstLeaf - ref)].reach;
        // Leaves a union unchanged, so nothing and empty leaves do not widen their block's box.
        return kReachNowhere;
    }

    // A walk of a tree of this height enters at most (4^(height + 1) - 1) / 3 nodes, two passes each
    // (cast_index.h); the walk with nothing left out must stay below the limit.
    bool walks_stay_below_the_pass_limit(std::int64_t height) const {
        // Worked out in doubles, so that a tall tree cannot overflow it. Height 5 gives (4^6 - 1)
        // / 3 = 1365 entries, and 2 * 1365 + 2 = 2732 must be below the limit.
        const double entries = (std::pow(4.0, static_cast<double>(height + 1)) - 1) / 3;
        return 2 * entries + 2 < static_cast<double>(kaz_cast_ray_pass_limit(count_));
    }

    // Coming back from a child doubles the halved edge; leaving the child out keeps the edge, which
    // is the same only while halving is exact.
    bool edge_halves_exactly(std::int64_t height) const {
        double edge = view_.value(4);
        for (std::int64_t level = 0; level <= height; ++level) {
            const double half = edge / 2;
            // Halving loses a bit only among the very smallest doubles. An edge that is not a
            // number fails here too.
            if (!(half * 2 == edge)) return false;
            edge = half;
        }
        return true;
    }

    const View& view_;
    const std::int64_t count_;
    const bool reads_;
    CastIndex* index_ = nullptr;
    std::vector<bool> blockSeen_;
    bool failed_ = false;
};

// The cells of the children on the sides the box reaches, the last of them without a call of its own
// (most often, the box lies on one side of every mid-plane and there is one).
bool may_read_in(const CastIndex& index, std::int32_t ref, const double corner[3], double V,
                 const double lo[3], const double hi[3]) {
    double F[3] = {corner[0], corner[1], corner[2]};
    for (;;) {
        if (CastIndex::is_leaf(ref))
            return index.leaves[static_cast<std::size_t>(CastIndex::kFirstLeaf - ref)].count > 0;
        if (ref < 0) return false;
        const double h = V / 2;
        int lower = 0, upper = 0;  // bit k: the box reaches that side of the mid-plane of axis k
        for (int k = 0; k < 3; ++k) {
            const double mid = F[k] + h;
            // Both tests include the mid-plane itself, so a box that just touches it counts on
            // both sides. As lo <= hi, each axis sets at least one of the two bits.
            lower |= lo[k] <= mid ? 1 << k : 0;
            upper |= hi[k] >= mid ? 1 << k : 0;
        }
        const CastIndex::Block& block = index.blocks[static_cast<std::size_t>(ref)];
        const int only = upper & ~lower, both = upper & lower;
        // Runs through the subsets of the straddled axes down to 0. With only = 2 and both = 5,
        // sub is 5, 4, 1, 0 and the octants are 7, 6, 3, 2; the last is followed by the outer
        // loop.
        for (int sub = both;; sub = (sub - 1) & both) {
            const int octant = only | sub;
            double child[3];
            for (int k = 0; k < 3; ++k) child[k] = octant & (1 << k) ? F[k] + h : F[k];
            if (sub == 0) {
                ref = block.child[octant];
                for (int k = 0; k < 3; ++k) F[k] = child[k];
                V = h;
                break;
            }
            if (may_read_in(index, block.child[octant], child, h, lo, hi)) return true;
        }
    }
}

}  // namespace

bool may_read_triangle(const CastIndex& index, std::int32_t here, const double F[3], double V,
                       const double s[3], const double e[3]) {
    double lo[3], hi[3];
    for (int k = 0; k < 3; ++k) {
        // Grows with the coordinates, as rounding does: from 3 to -1 the room is 0.000005, and the
        // box runs from -1.000005 to 3.000005.
        const double room = 1e-6 * (1 + std::fabs(s[k]) + std::fabs(e[k]));
        lo[k] = std::min(s[k], e[k]) - room;
        hi[k] = std::max(s[k], e[k]) + room;
        // True is the cautious answer: it only says that a triangle may be read.
        if (!(lo[k] <= hi[k])) return true;  // not numbers
    }
    return may_read_in(index, here, F, V, lo, hi);
}

std::unique_ptr<const CastIndex> build_cast_index(const ListView& view) {
    return IndexBuilder(view, false).build();
}

std::unique_ptr<const CastIndex> build_cast_index(const BufferView& view) {
    // Tested before the builder reads anything through the view.
    if (!view.plain()) return nullptr;
    return IndexBuilder(view, true).build();
}

}  // namespace kaz_collision
