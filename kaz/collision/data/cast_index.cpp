#include <kaz/collision/data/cast_index.h>

#include <emmintrin.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include <kaz/collision/data/cast_walk.h>
#include <kaz/collision/data/leaf_descent.h>
#include <kaz/collision/data/region_tree.h>
#include <kaz/runtime/numeric.h>

namespace kaz_collision {

namespace {

// Reach boxes are made for segments up to this many times the data's own extent from the origin.
constexpr double kMagnitudeRoom = 64;
// The triangles' codes: 0 and 65535 stand for no bound; a query's own codes lie in 1 .. 65534.
constexpr double kTriangleSteps = 65532;

// A code for `v` in a frame of `steps` steps from `start`: rounded down (lo) or up (hi) and moved out
// by one more step, so that the rounding of the frame's own arithmetic cannot take it past v; limited
// to lo <= top - 1 and hi >= 1 so that a box of codes is never mistaken for the empty one.
int code_below(double v, double start, double step, int top) {
    if (!(v > -kInfinityDouble)) return 0;
    const double q = std::floor((v - start) / step) - 1;
    return q <= 0 ? 0 : q >= top - 1 ? top - 1 : static_cast<int>(q);
}
int code_above(double v, double start, double step, int top) {
    if (!(v < kInfinityDouble)) return top;
    const double q = std::ceil((v - start) / step) + 1;
    return q <= 1 ? 1 : q >= top ? top : static_cast<int>(q);
}

// A union of triangles' boxes in the triangles' codes, as CastIndex::TriangleBox lays them out:
// lanes 0 to 2 the lowest lo codes, lanes 3 to 5 the highest hi codes (empty: lo above hi).
struct CodeBox {
    __m128i v = _mm_set_epi16(0, 0, -32768, -32768, -32768, 32767, 32767, 32767);
    void add(const CastIndex::TriangleBox& box) {
        add(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&box)));
    }
    void add(const CodeBox& other) { add(other.v); }
    void add(__m128i w) { v = of(_mm_min_epi16(v, w), _mm_max_epi16(v, w)).v; }
    // The box of the lo lanes of `lowest` and the hi lanes of `highest`.
    static CodeBox of(__m128i lowest, __m128i highest) {
        const __m128i lows = _mm_set_epi16(0, 0, 0, 0, 0, -1, -1, -1),
                      highs = _mm_set_epi16(0, 0, -1, -1, -1, 0, 0, 0);
        CodeBox out;
        out.v = _mm_or_si128(_mm_and_si128(lowest, lows), _mm_and_si128(highest, highs));
        return out;
    }
};

template <class View>
class IndexBuilder {
  public:
    explicit IndexBuilder(const View& view) : view_(view), count_(view.value_count()) {}

    std::shared_ptr<const CastIndex> build() {
        // The blocks' frames stand on a cell of positive, finite edge.
        if (count_ < 8 || !(view_.value(4) > 0 && view_.value(4) < kInfinityDouble)) return nullptr;
        auto index = std::make_shared<CastIndex>();
        index_ = index.get();
        index_->edge = view_.value(4);
        reach_triangles();
        seen_.assign(static_cast<std::size_t>(count_), false);
        CodeBox reach;
        int height = 0;
        const WalkCell root{{0, 0, 0}, index_->edge};
        index_->root = classify_root(root, reach, height);
        seen_ = {};
        if (failed_ || !walks_stay_below_the_pass_limit(height) || !edge_halves_exactly(height))
            return nullptr;
        index_->blocks.shrink_to_fit();
        index_->leafLists.shrink_to_fit();
        if (index_->root >= 0 && height > CastIndex::kStartDepth) index_start_cells();
        index_windows();
        return index;
    }

  private:
    // Every triangle's reach box, and its codes in a frame that holds every bounded box.
    void reach_triangles() {
        const std::int64_t n = view_.triangle_count();
        double extent = std::max(1.0, std::fabs(index_->edge));
        if (!(extent <= kMaxReachMagnitude)) extent = 1;
        for (std::int64_t t = 0; t < n; ++t) {
            const typename View::Triangle tri = view_.triangle(t);
            for (int k = 0; k < 9; ++k) {
                const double v = std::fabs(tri[k]);
                if (v > extent && v <= kMaxReachMagnitude) extent = v;
            }
        }
        index_->magnitude = std::min(kMagnitudeRoom * extent, kMaxReachMagnitude);
        std::vector<ReachBox> reach(static_cast<std::size_t>(n));
        double lo[3] = {kInfinityDouble, kInfinityDouble, kInfinityDouble};
        double hi[3] = {-kInfinityDouble, -kInfinityDouble, -kInfinityDouble};
        for (std::int64_t t = 0; t < n; ++t) {
            const typename View::Triangle tri = view_.triangle(t);
            double values[12];
            for (int k = 0; k < 12; ++k) values[k] = tri[k];
            const ReachBox r = triangle_reach(values, index_->magnitude);
            reach[static_cast<std::size_t>(t)] = r;
            for (int k = 0; k < 3; ++k) {
                if (std::isfinite(r.lo[k])) lo[k] = std::min(lo[k], static_cast<double>(r.lo[k]));
                if (std::isfinite(r.hi[k])) hi[k] = std::max(hi[k], static_cast<double>(r.hi[k]));
            }
        }
        for (int k = 0; k < 3; ++k) {
            if (!(lo[k] <= hi[k])) lo[k] = hi[k] = 0;
            index_->frameLo[k] = lo[k];
            const double step = (hi[k] - lo[k]) / kTriangleSteps;
            index_->frameStep[k] = step > 0x1p-900 ? step : 1;
            index_->frameInverse[k] = 1 / index_->frameStep[k];
        }
        // Room for a 16-byte read at any box, even with no triangle.
        index_->triangles.resize(static_cast<std::size_t>(n) + 2);
        for (std::int64_t t = 0; t < n; ++t) {
            const ReachBox& r = reach[static_cast<std::size_t>(t)];
            CastIndex::TriangleBox& box = index_->triangles[static_cast<std::size_t>(t)];
            for (int k = 0; k < 3; ++k) {
                const double start = index_->frameLo[k], step = index_->frameStep[k];
                box.lo[k] = static_cast<std::int16_t>(code_below(r.lo[k], start, step, 65535) - 32768);
                box.hi[k] = static_cast<std::int16_t>(code_above(r.hi[k], start, step, 65535) - 32768);
            }
        }
    }

    // The root value as the walk reads it.
    CastIndex::Ref classify_root(const WalkCell& cell, CodeBox& reach, int& height) {
        const double v = view_.value(0);
        height = 0;
        reach = CodeBox();
        if (!rt::greater(v, 0)) {
            const std::int64_t list = leaf_list_of(v, reach);
            return static_cast<CastIndex::Ref>(-list - 1);
        }
        const std::int64_t at = block_of(v, 0);
        if (at < 0) return fail();
        index_->blocks.emplace_back();
        fill_block(at, 0, cell, 0, reach, height);
        return 0;
    }

    // The block whose values begin at `at`, at `depth`, into blocks[slot]: its children that are
    // blocks are given slots side by side, then filled; `reach` becomes the union of the reach of every
    // triangle below it, `height` the levels below it.
    void fill_block(std::int64_t at, int depth, const WalkCell& cell, std::size_t slot, CodeBox& reach,
                    int& height) {
        reach = CodeBox();
        height = 0;
        std::int64_t child[8];
        CodeBox leafReach[8];
        std::uint8_t mask = 0;
        for (int o = 0; o < 8 && !failed_; ++o) {
            const double v = view_.value(at + o);
            const bool isBlock = rt::greater(v, 0);
            child[o] = isBlock ? block_of(v, depth + 1) : leaf_list_of(v, leafReach[o]);
            mask = static_cast<std::uint8_t>(mask | (isBlock ? 1 << o : 0));
        }
        if (failed_) return;
        const std::size_t firstBlock = index_->blocks.size(), firstLeaf = index_->leafLists.size();
        if (firstBlock > 0x7fffffff - 8) {
            fail();
            return;
        }
        index_->blocks.resize(firstBlock + static_cast<std::size_t>(kBitsSet[mask]));
        std::size_t blocks = firstBlock;
        for (int o = 0; o < 8; ++o) {
            if (!(mask >> o & 1)) index_->leafLists.push_back(static_cast<std::int32_t>(child[o]));
        }
        const double start[3] = {CastIndex::frame_start(cell.F[0], cell.V),
                                 CastIndex::frame_start(cell.F[1], cell.V),
                                 CastIndex::frame_start(cell.F[2], cell.V)};
        const double step = CastIndex::frame_step(cell.V);
        std::uint8_t lo[3][8], hi[3][8];
        for (int o = 0; o < 8; ++o) {
            CodeBox below;
            int belowHeight = 0;
            if (mask >> o & 1) {
                fill_block(child[o], depth + 1, child_cell(cell, o), blocks++, below, belowHeight);
                if (failed_) return;
            } else {
                below = leafReach[o];
            }
            height = std::max(height, belowHeight + 1);
            double boxLo[3], boxHi[3];
            const bool empty = !decode(below, boxLo, boxHi);
            for (int k = 0; k < 3; ++k) {
                lo[k][o] = static_cast<std::uint8_t>(
                    empty ? CastIndex::kCodeTop : code_below(boxLo[k], start[k], step, CastIndex::kCodeTop));
                hi[k][o] = static_cast<std::uint8_t>(
                    empty ? 0 : code_above(boxHi[k], start[k], step, CastIndex::kCodeTop));
            }
            reach.add(below);
        }
        CastIndex::Block& block = index_->blocks[slot];
        std::memcpy(block.lo, lo, sizeof lo);
        std::memcpy(block.hi, hi, sizeof hi);
        block.firstBlock = static_cast<std::int32_t>(firstBlock);
        block.firstLeaf = static_cast<std::int32_t>(firstLeaf);
        block.blockMask = mask;
    }

    // The block a child value names, at `depth`, or -1 (and the tree gets no index) when it lies
    // outside the tree or in the header, was met before, or lies too deep.
    std::int64_t block_of(double v, int depth) {
        const std::optional<std::int64_t> at = to_index(v);
        if (!at || *at < 8 || *at + 7 >= count_ || depth + 1 >= CastIndex::kMaxDepth ||
            seen_[static_cast<std::size_t>(*at)]) {
            fail();
            return -1;
        }
        seen_[static_cast<std::size_t>(*at)] = true;
        return *at;
    }
    // The leaf list a child value names, or -1 (and the tree gets no index) when it lies outside the
    // tree or in the header, or one of its entries names no triangle; `reach` becomes the union of
    // the reach of its triangles.
    std::int64_t leaf_list_of(double v, CodeBox& reach) {
        reach = CodeBox();
        const std::optional<std::int64_t> list = to_index(-v);
        if (!list || *list < 8 || *list >= count_ || *list > 0x7ffffffe) {
            fail();
            return -1;
        }
        const std::int64_t n = leaf_entries(view_, *list);
        if (n >= CastIndex::kLongLeaf) longLeaves_.push_back({*list + 1, n});
        const CastIndex::TriangleBox* boxes = index_->triangles.data();
        __m128i lowest = reach.v, highest = reach.v;
        bool named = true;
        for (std::int64_t k = *list + 1, end = *list + 1 + n; k < end; ++k) {
            const std::int64_t t = view_.triangle_number(view_.value(k));
            named = named && t >= 0;
            const __m128i box = _mm_loadu_si128(reinterpret_cast<const __m128i*>(boxes + (t >= 0 ? t : 0)));
            lowest = _mm_min_epi16(lowest, box);
            highest = _mm_max_epi16(highest, box);
        }
        if (!named) {
            fail();
            return -1;
        }
        reach.add(CodeBox::of(lowest, highest));
        return *list;
    }

    // The unions of the boxes of long leaves' entries, by runs of region values.
    void index_windows() {
        if (longLeaves_.empty()) return;
        std::vector<CodeBox> windows(static_cast<std::size_t>(count_ / CastIndex::kWindow + 1));
        const CastIndex::TriangleBox* boxes = index_->triangles.data();
        for (const auto& [first, n] : longLeaves_) {
            for (std::int64_t k = first; k < first + n; ++k) {
                const std::int64_t t = view_.triangle_number(view_.value(k));
                windows[static_cast<std::size_t>(k >> CastIndex::kWindowBits)].add(boxes[t]);
            }
        }
        // Room for a 16-byte read at any window.
        index_->windows.resize(windows.size() + 1);
        for (std::size_t w = 0; w < windows.size(); ++w)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(&index_->windows[w]), windows[w].v);
    }

    // The blocks kStartDepth levels down, as the walk goes down to them from the root, when every
    // upper child on the way ends where its block ends.
    void index_start_cells() {
        const double scale = CastIndex::kStartCells / index_->edge;
        if (!std::isfinite(scale) || !(scale > 0)) return;
        std::vector<CastIndex::StartCell> found;
        std::vector<std::int32_t> slots(std::size_t{1} << (3 * CastIndex::kStartDepth), -1);
        CastIndex::StartCell top{};
        top.cell = {{0, 0, 0}, index_->edge};
        for (int k = 0; k < 3; ++k) {
            top.above[k] = -kInfinityDouble;
            top.below[k] = kInfinityDouble;
        }
        top.node = 0;
        top.parent = -1;
        const int at[3] = {0, 0, 0};
        if (!start_cells_below(top, 0, at, found, slots)) return;
        index_->startScale = scale;
        index_->startSlots = std::move(slots);
        index_->starts = std::move(found);
    }
    bool start_cells_below(const CastIndex::StartCell& from, int depth, const int at[3],
                           std::vector<CastIndex::StartCell>& found, std::vector<std::int32_t>& slots) {
        if (depth == CastIndex::kStartDepth) {
            const std::size_t slot =
                (static_cast<std::size_t>(at[2]) * CastIndex::kStartCells + static_cast<std::size_t>(at[1])) *
                    CastIndex::kStartCells +
                static_cast<std::size_t>(at[0]);
            slots[slot] = static_cast<std::int32_t>(found.size());
            found.push_back(from);
            return true;
        }
        const CastIndex::Block& block = index_->blocks[static_cast<std::size_t>(from.node)];
        const WalkCell& cell = from.cell;
        const double h = cell.V / 2;
        for (int k = 0; k < 3; ++k) {
            if (!((cell.F[k] + h) + h == cell.F[k] + cell.V)) return false;
        }
        for (int o = 0; o < 8; ++o) {
            const CastIndex::Ref child = index_->child(block, o);
            if (CastIndex::is_leaf(child)) continue;
            CastIndex::StartCell inner = from;
            inner.cell = child_cell(cell, o);
            inner.node = child;
            inner.parent = from.node;
            inner.parentCell = cell;
            inner.octant = o;
            int innerAt[3];
            for (int k = 0; k < 3; ++k) {
                const double mid = cell.F[k] + h;
                const bool upper = o >> k & 1;
                if (upper) {
                    inner.above[k] = std::max(inner.above[k], mid);
                } else {
                    inner.below[k] = std::min(inner.below[k], mid);
                }
                innerAt[k] = 2 * at[k] + (upper ? 1 : 0);
            }
            if (!start_cells_below(inner, depth + 1, innerAt, found, slots)) return false;
        }
        return true;
    }

    // The box a union of codes stands for, in the triangles' frame: false when it is empty. The codes
    // were rounded outward, so the box holds every triangle's reach it was made from.
    bool decode(const CodeBox& box, double lo[3], double hi[3]) const {
        alignas(16) std::int16_t c[8];
        _mm_store_si128(reinterpret_cast<__m128i*>(c), box.v);
        bool empty = false;
        for (int k = 0; k < 3; ++k) {
            const int a = c[k] + 32768, b = c[3 + k] + 32768;
            empty = empty || a > b;
            lo[k] = a == 0 ? -kInfinityDouble : index_->frameLo[k] + a * index_->frameStep[k];
            hi[k] = b == 65535 ? kInfinityDouble : index_->frameLo[k] + b * index_->frameStep[k];
        }
        return !empty;
    }

    CastIndex::Ref fail() {
        failed_ = true;
        return 0;
    }

    // A walk of a tree of this height enters at most (4^(height + 1) - 1) / 3 nodes, two passes each;
    // the walk with nothing left out must stay below the limit.
    bool walks_stay_below_the_pass_limit(int height) const {
        const double entries = (std::pow(4.0, static_cast<double>(height + 1)) - 1) / 3;
        return 2 * entries + 2 < static_cast<double>(kaz_cast_ray_pass_limit(count_));
    }

    bool edge_halves_exactly(int height) const {
        double edge = index_->edge;
        for (int level = 0; level <= height; ++level) {
            const double half = edge / 2;
            if (!(half * 2 == edge)) return false;
            edge = half;
        }
        return true;
    }

    const View& view_;
    const std::int64_t count_;
    CastIndex* index_ = nullptr;
    std::vector<bool> seen_;                                         // the blocks met so far, by index
    std::vector<std::pair<std::int64_t, std::int64_t>> longLeaves_;  // where their entries lie, how many
    bool failed_ = false;
};

template <class View>
std::shared_ptr<const CastIndex> build(const View& view) {
    try {
        return IndexBuilder<View>(view).build();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace

std::size_t CastIndex::bytes() const {
    return sizeof(CastIndex) + blocks.capacity() * sizeof(Block) +
           leafLists.capacity() * sizeof(std::int32_t) + triangles.capacity() * sizeof(TriangleBox) +
           windows.capacity() * sizeof(TriangleBox) + startSlots.capacity() * sizeof(std::int32_t) +
           starts.capacity() * sizeof(StartCell);
}

std::shared_ptr<const CastIndex> build_cast_index(const ListView& view) {
    return build(view);
}

std::shared_ptr<const CastIndex> build_cast_index(const BufferView& view) {
    if (!view.plain()) return nullptr;
    return build(view);
}

}  // namespace kaz_collision
