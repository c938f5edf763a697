// libFuzzer entry: the segment cast against its literal form (tests/collision/literal_collision.h).
// The input makes a small collision level (a ground, closed boxes and tetrahedra, split by the region
// tree builder with the input's depth, leaf size and padding, its tree sometimes damaged or written by
// hand), registers it as a model as the load does (its buffers made from the bytes, the cast's index
// made by kaz__index_collision_buffers), then runs a sequence of operations (cast_fuzz_input.h): casts
// through the public script and its buffer twin, and what other code may do between them to the
// collision buffers and the models (reads, seeks, writes, pokes, resizes, copies, deletes, a second
// model on the same buffers, kaz_collision_optimize, destroying a model).
//
// Every cast runs twice from the same read positions of every buffer: the literal form, then the fast
// one. Their results must agree bit for bit, and so must every buffer's read position afterwards and
// the runtime's reports (reads outside a buffer are reported by both alike); any difference aborts. A
// crash, a sanitizer report, a hang, or a buffer or model left alive after the input is a finding too.
// The literal form runs with the fast cast's pass limit, and is not run on a tree whose walk can go
// deeper than kMaxRegionDepth levels (a loop of child values), where the fast cast searches the
// deeper cells as empty ones by design.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <kaz/collision/cast_ray.h>
#include <kaz/collision/collision_optimize.h>
#include <kaz/collision/data/region_tree.h>
#include <kaz/collision/region_tree_builder.h>
#include <kaz/model/destroy.h>
#include <kaz/model/globals.h>
#include <kaz/model/load_sections.h>
#include <kaz/model/model_record.h>
#include <kaz/runtime/buffer.h>
#include <kaz/runtime/numeric.h>
#include <kaz/runtime/report.h>
#include "fuzz/cast_fuzz_input.h"
#include "tests/collision/literal_collision.h"
#include "tools/workloads/closed_solids.h"

namespace {

using namespace cast_fuzz;
using Triangle = std::array<double, 9>;
using Bounds = std::array<double, 6>;  // lo x, y, z, hi x, y, z

// A tree is built no deeper than keeps it within this many values, so that each input stays small.
constexpr std::size_t kMaxValues = 4096;
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kOddReals[] = {std::numeric_limits<double>::quiet_NaN(),
                                -0.0,
                                0.3,
                                1e7,
                                -1e7,
                                2.5,
                                1e-11,
                                -1e-11,
                                7.999,
                                1e30,
                                kInfinity,
                                -kInfinity,
                                -0.5,
                                0.5,
                                16777216,
                                8.5};
constexpr double kOddCoordinates[] = {
    std::numeric_limits<double>::quiet_NaN(), kInfinity, -kInfinity, 1e300, -1e300, 0x1p100, 1e-300, -0.0};
constexpr double kGaps[] = {0, 1e-12, 1e-9, 1e-6, 1e-3, kLattice};
constexpr rt::BufferType kTypes[] = {rt::buffer_f32, rt::buffer_u8, rt::buffer_u32, rt::buffer_f64,
                                     rt::buffer_s16};
constexpr int kOtherStrides[] = {48, 52, 40, 0, 96};

// The input, read from the front; zeros once it has ended.
class Input {
  public:
    explicit Input(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    bool ended() const { return next_ >= bytes_.size(); }
    // The bytes read so far, the zeros read past the end included.
    std::vector<std::uint8_t> read_so_far() const {
        std::vector<std::uint8_t> out(bytes_.begin(), bytes_.begin() + std::min(next_, bytes_.size()));
        out.resize(next_, 0);
        return out;
    }
    std::uint8_t byte() {
        const std::uint8_t b = next_ < bytes_.size() ? bytes_[next_] : 0;
        ++next_;
        return b;
    }
    int u16() {
        const int high = byte();
        return high << 8 | byte();
    }
    double unit() { return byte() / 255.0; }
    double raw() {
        std::uint32_t bits = 0;
        for (int i = 0; i < 4; ++i) bits = bits << 8 | byte();
        return std::bit_cast<float>(bits);
    }
    template <class T, std::size_t N>
    const T& pick(const T (&table)[N]) {
        return table[byte() % N];
    }
    template <class T, std::size_t N>
    const T& pick(const std::array<T, N>& table) {
        return table[byte() % N];
    }

  private:
    std::span<const std::uint8_t> bytes_;
    std::size_t next_ = 0;
};

// A value of a tree of `count` values, to be stored at `place`: a block index, a leaf, a small number
// (a leaf's count or a triangle number) or an odd real. A block it names is one of `blocks` (their
// first values' places, in order) after the place, so that the values it writes make no loop (another
// value may still lead back); with no such block, any place after it.
double tree_value(Input& in, std::int64_t count, std::int64_t place,
                  const std::vector<std::int64_t>& blocks) {
    const int b = in.byte();
    if (b < 96) {
        const auto after = std::upper_bound(blocks.begin(), blocks.end(), place);
        if (after != blocks.end()) return static_cast<double>(after[b % (blocks.end() - after)]);
        const std::int64_t from = std::max<std::int64_t>(place + 1, 8);
        return static_cast<double>(from + b % std::max<std::int64_t>(count - from, 1));
    }
    if (b < 192) return -static_cast<double>(8 + b % std::max<std::int64_t>(count - 8, 1));
    if (b < 224) return b - 192.0;
    return kOddReals[(b - 224) % std::size(kOddReals)];
}

// The places of the blocks a sound tree's walk can reach, in order.
std::vector<std::int64_t> block_places(const std::vector<double>& values) {
    std::vector<std::int64_t> out;
    std::vector<std::int64_t> next{0};
    while (!next.empty()) {
        const double v = values[static_cast<std::size_t>(next.back())];
        next.pop_back();
        if (!(v > 0.5) || v + 7 >= static_cast<double>(values.size())) continue;
        const auto block = static_cast<std::int64_t>(v);
        out.push_back(block);
        for (int octant = 0; octant < 8; ++octant) next.push_back(block + octant);
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// A value written into a buffer: a tree value or any float.
double buffer_value(Input& in) {
    return in.byte() < 192 ? tree_value(in, 64, 0, {}) : in.raw();
}

std::vector<std::uint8_t> float_bytes(const std::vector<double>& values) {
    std::vector<std::uint8_t> out(4 * values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        const float f = static_cast<float>(values[i]);
        std::memcpy(out.data() + 4 * i, &f, 4);
    }
    return out;
}

std::vector<double> float_values(std::span<const std::uint8_t> bytes) {
    std::vector<double> out(bytes.size() / 4);
    for (std::size_t i = 0; i < out.size(); ++i) {
        float f;
        std::memcpy(&f, bytes.data() + 4 * i, 4);
        out[i] = f;
    }
    return out;
}

// ---- The level.

void add_ground(std::vector<Triangle>& out, Ground ground, Input& in) {
    const double S = kGroundSize;
    switch (ground) {
        case Ground::none:
            break;
        case Ground::quad:
            out.push_back({0, 0, 0, S, 0, 0, S, S, 0});
            out.push_back({0, 0, 0, S, S, 0, 0, S, 0});
            break;
        case Ground::hills: {
            // 2 x 2 quads, their corners' heights from the input.
            double z[3][3];
            for (auto& row : z) {
                for (double& v : row) v = in.byte() * kLattice / 8;
            }
            const double h = S / 2;
            for (int j = 0; j < 2; ++j) {
                for (int i = 0; i < 2; ++i) {
                    const double x0 = i * h, y0 = j * h, x1 = x0 + h, y1 = y0 + h;
                    out.push_back({x0, y0, z[j][i], x1, y0, z[j][i + 1], x1, y1, z[j + 1][i + 1]});
                    out.push_back({x0, y0, z[j][i], x1, y1, z[j + 1][i + 1], x0, y1, z[j + 1][i]});
                }
            }
            break;
        }
        case Ground::tilted: {
            const double rise = in.byte() * kLattice / 4;
            out.push_back({0, 0, 0, S, 0, rise, S, S, rise});
            out.push_back({0, 0, 0, S, S, rise, 0, S, 0});
            break;
        }
    }
}

// A box or a tetrahedron, its corners on the lattice or shifted off it; its bounds.
Bounds add_solid(std::vector<Triangle>& out, Input& in) {
    const int kind = in.byte();
    int b[8];
    for (int& v : b) v = in.byte();
    const bool tetrahedron = kind & 1, offLattice = kind & 2;
    const double shift = offLattice ? 0.013 + b[6] / 256.0 * kLattice : 0;
    const double stretch = offLattice ? 1 + b[7] / 512.0 : 1;
    const std::array<double, 3> lo{b[0] * kLattice - 4 + shift, b[1] * kLattice - 4 + shift,
                                   b[2] * kLattice / 2 + shift};
    const std::array<double, 3> hi{lo[0] + (1 + b[3]) * kLattice * stretch / 2,
                                   lo[1] + (1 + b[4]) * kLattice * stretch / 2,
                                   lo[2] + (1 + b[5]) * kLattice * stretch / 2};
    if (tetrahedron) {
        const double a = b[6] / 255.0, c = b[7] / 255.0;
        kaz::bench::add_tetrahedron(
            out, {{{lo[0], lo[1], lo[2]},
                   {hi[0], lo[1], lo[2]},
                   {lo[0] + (hi[0] - lo[0]) * a, hi[1], lo[2]},
                   {lo[0] + (hi[0] - lo[0]) * c, lo[1] + (hi[1] - lo[1]) * a / 2, hi[2]}}});
    } else {
        kaz::bench::add_box(out, lo, hi);
    }
    return {lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]};
}

struct Level {
    CollisionData data;
    std::vector<Bounds> solids;
    bool grow = false;  // grow buffers, not fixed ones
    int stride = 48;
};

// The level's tree, built level by level up to the depth asked for while it stays within kMaxValues.
CollisionData build_small(const std::vector<Triangle>& triangles, RegionTreeParams params) {
    const int depth = params.maxDepth;
    params.maxDepth = 0;
    CollisionData data = kaz_build_collision_data(triangles, params);
    while (data.error.empty() && params.maxDepth < depth) {
        ++params.maxDepth;
        CollisionData deeper = kaz_build_collision_data(triangles, params);
        if (deeper.regions.size() / 4 > kMaxValues) break;
        data = std::move(deeper);
    }
    if (data.error.empty() && data.regions.size() / 4 > kMaxValues) data.error = "too large";
    return data;
}

// The trees built for the latest inputs, by the bytes that describe them. The builder's work grows
// with the square of a tree's leaves (each empty leaf looks for the nearest filled one), and most of
// libFuzzer's mutations change the operations alone, which then build nothing.
class BuiltTrees {
  public:
    template <class Build>
    const CollisionData& get(const std::vector<std::uint8_t>& description, Build&& build) {
        const std::string key(description.begin(), description.end());
        if (const auto found = kept_.find(key); found != kept_.end()) return found->second;
        if (order_.size() == kKept) {
            kept_.erase(order_.front());
            order_.pop_front();
        }
        order_.push_back(key);
        return kept_.emplace(key, build()).first->second;
    }

  private:
    static constexpr std::size_t kKept = 256;
    std::unordered_map<std::string, CollisionData> kept_;
    std::deque<std::string> order_;  // oldest first
};

BuiltTrees& built_trees() {
    static BuiltTrees trees;
    return trees;
}

std::optional<Level> read_level(Input& in) {
    Level level;
    std::vector<Triangle> triangles;
    const auto ground = static_cast<Ground>(in.byte() % 4);
    const int buffers = in.byte();
    level.grow = buffers & 1;
    level.stride = kStrides[static_cast<std::size_t>(buffers >> 1) % kStrides.size()];
    const int solids = in.byte() % (kMaxSolids + 1);
    add_ground(triangles, ground, in);
    for (int n = 0; n < solids; ++n) level.solids.push_back(add_solid(triangles, in));

    const auto kind = static_cast<TreeKind>(in.byte() % 8);
    RegionTreeParams params;
    params.maxDepth = in.byte() % 8;
    params.maxTrianglesPerLeaf = in.byte() % 9;
    params.padding = in.pick(kPaddings);
    if (kind == TreeKind::inCube) {
        std::array<double, 3> origin{};
        for (double& o : origin) o = (in.byte() - 128) * kLattice;
        params.origin = origin;
        params.edge = in.pick(kEdges);
    }
    level.data = built_trees().get(in.read_so_far(), [&] { return build_small(triangles, params); });
    if (!level.data.error.empty()) return std::nullopt;

    std::vector<double> values = float_values(level.data.regions);
    const auto count = static_cast<std::int64_t>(values.size());
    if (kind == TreeKind::damaged || kind == TreeKind::damaged1) {
        const std::vector<std::int64_t> blocks = block_places(values);
        for (int n = in.byte() % 8 + 1; n > 0; --n) {
            const auto place = static_cast<std::size_t>(in.u16() % count);
            values[place] = tree_value(in, count, static_cast<std::int64_t>(place), blocks);
        }
        level.data.regions = float_bytes(values);
    } else if (kind == TreeKind::handMade) {
        // The built header (origin, edge, triangle count) over a tree of the input's values, with
        // its blocks at every eighth place.
        const int body = in.byte() % kMaxHandMadeValues;
        values.resize(8 + static_cast<std::size_t>(body));
        std::vector<std::int64_t> blocks;
        for (std::int64_t b = 8; b + 8 <= 8 + body; b += 8) blocks.push_back(b);
        values[0] = tree_value(in, 8 + body, 0, blocks);
        for (int i = 8; i < 8 + body; ++i)
            values[static_cast<std::size_t>(i)] = tree_value(in, 8 + body, i, blocks);
        level.data.regions = float_bytes(values);
    }
    return level;
}

// ---- The run: the buffers and models made for one input.

struct Run {
    // [0] the triangles, [1] the regions, [2] a spare buffer the operations copy to and from.
    std::array<rt::Buffer, 3> buffers{};
    std::vector<int> models;     // every model registered, destroyed ones too
    std::array<double, 3> lo{};  // the root cube as built
    double edge = 1;
    std::vector<Bounds> solids;
};

int register_model(rt::Buffer triangles, rt::Buffer regions) {
    const int id = kaz__model_register();
    ModelRecord& record = *kaz_model_get(id);
    record.loaded = true;
    record.colTriBuffer = triangles;
    record.colRegionBuffer = regions;
    // As the model's load makes it.
    kaz__index_collision_buffers(record);
    return id;
}

// ---- Casts.

// A solid's bounds (`which` of them), or the root cube's when there is no solid.
Bounds solid_or_cube(const Run& run, int which) {
    if (!run.solids.empty()) return run.solids[static_cast<std::size_t>(which) % run.solids.size()];
    const std::array<double, 3>& lo = run.lo;
    return {lo[0], lo[1], lo[2], lo[0] + run.edge, lo[1] + run.edge, lo[2] + run.edge};
}

std::array<double, 6> read_segment(const Run& run, Input& in) {
    const auto around = [&](int k) { return run.lo[k] + run.edge * (in.unit() * 1.6 - 0.3); };
    const auto inside = [&](int k) { return run.lo[k] + run.edge * in.unit(); };
    const auto on_lattice = [&](int k) { return std::round(around(k) / kLattice) * kLattice; };
    const auto beyond = [&](int axis, bool high, double by) {
        return high ? run.lo[axis] + run.edge + by : run.lo[axis] - by;
    };
    std::array<double, 6> s{};
    switch (static_cast<Segment>(in.byte() % 9)) {
        case Segment::anywhere:
            for (int k = 0; k < 6; ++k) s[k] = around(k % 3);
            break;
        case Segment::straightDown:
            s[0] = s[3] = on_lattice(0);
            s[1] = s[4] = on_lattice(1);
            s[2] = beyond(2, true, 0.2 * run.edge);
            s[5] = beyond(2, false, 0.2 * run.edge);
            break;
        case Segment::alongAxis: {
            for (int k = 0; k < 3; ++k) s[k] = s[k + 3] = on_lattice(k);
            const int a = in.byte();
            s[a % 3 + 3] += (a / 3 % 2 ? -1 : 1) * in.byte() * kLattice;
            break;
        }
        case Segment::zeroLength:
            for (int k = 0; k < 3; ++k) s[k] = s[k + 3] = around(k);
            break;
        case Segment::outsideCube: {
            const int a = in.byte(), axis = a % 3;
            for (int k = 0; k < 6; ++k) {
                if (k % 3 != axis) s[k] = around(k % 3);
            }
            const double by = in.pick(kGaps) + in.unit() * 0.3 * run.edge;
            s[axis] = beyond(axis, a / 3 % 2, by);
            s[axis + 3] = beyond(axis, a / 3 % 2, by * (a / 6 % 3));
            break;
        }
        case Segment::feature: {
            // From a corner of a solid along an axis or through the opposite corner, moved off it by a
            // small gap.
            const Bounds b = solid_or_cube(run, in.byte());
            const int corner = in.byte(), how = in.byte();
            for (int k = 0; k < 3; ++k) {
                s[k] = corner >> k & 1 ? b[k + 3] : b[k];
                s[k + 3] = how % 4 == 3 ? b[k] + b[k + 3] - s[k] : s[k];
            }
            if (how % 4 < 3) {
                s[how % 4] = b[how % 4] - 0.2 * run.edge;
                s[how % 4 + 3] = b[how % 4 + 3] + 0.2 * run.edge;
            }
            const double gap = in.pick(kGaps);
            s[how / 4 % 3] += gap;
            s[how / 4 % 3 + 3] += gap;
            break;
        }
        case Segment::throughSolid: {
            // From a point inside a solid out through the side it is nearest, or back in.
            const int which = in.byte();
            const Bounds b = solid_or_cube(run, which);
            for (int k = 0; k < 3; ++k) {
                s[k] = b[k] + (b[k + 3] - b[k]) * in.unit();
                s[k + 3] = s[k] + (s[k] - (b[k] + b[k + 3]) / 2) * 4;
            }
            if (which & 128) {
                for (int k = 0; k < 3; ++k) std::swap(s[k], s[k + 3]);
            }
            break;
        }
        case Segment::odd:
            for (int k = 0; k < 6; ++k) s[k] = around(k % 3);
            s[in.byte() % 6] = in.pick(kOddCoordinates);
            break;
        case Segment::across: {
            const int a = in.byte(), axis = a % 3;
            for (int k = 0; k < 6; ++k) {
                if (k % 3 != axis) s[k] = inside(k % 3);
            }
            s[axis] = beyond(axis, a / 3 % 2, in.pick(kGaps));
            s[axis + 3] = beyond(axis, !(a / 3 % 2), in.pick(kGaps));
            break;
        }
    }
    return s;
}

// The region values the cast reads, in place, as the storage form it takes holds them (none without
// one).
class FormValues {
  public:
    FormValues(const ModelRecord* record, bool twin) {
        if (record == nullptr) return;
        if (!twin && record->colTriGrid) {
            if (record->colRegionList) list_ = *record->colRegionList;
        } else if (rt::buffer_exists(record->colRegionBuffer)) {
            bytes_ = rt::buffer_read_bytes(record->colRegionBuffer);
        }
    }
    std::int64_t size() const {
        return static_cast<std::int64_t>(list_.empty() ? bytes_.size() / 4 : list_.size());
    }
    double operator[](std::int64_t i) const {
        if (!list_.empty()) return list_[static_cast<std::size_t>(i)];
        float f;
        std::memcpy(&f, bytes_.data() + 4 * i, 4);
        return f;
    }

  private:
    std::span<const double> list_;
    std::span<const std::uint8_t> bytes_;
};

// Whether no walk of the tree goes deeper than kMaxRegionDepth levels: no chain of blocks from the root
// (as the literal cast takes its values) is longer, and no block leads back to itself.
bool walk_stays_shallow(const FormValues& values) {
    const auto count = values.size();
    if (count < 8) return true;
    const auto block = [&](double node) -> std::int64_t {
        if (!rt::greater(node, 0)) return -1;
        const std::optional<std::int64_t> b = kaz_literal::detail::to_index(node);
        return b && *b >= 0 && *b + 7 < count ? *b : -1;
    };
    // The height of each block's subtree in blocks: 0 unknown, -1 being measured.
    std::vector<int> height(static_cast<std::size_t>(count), 0);
    const auto measure = [&](auto&& self, std::int64_t b, int depth) -> int {
        int& h = height[static_cast<std::size_t>(b)];
        if (h == -1 || depth >= kMaxRegionDepth) return kMaxRegionDepth + 1;
        if (h > 0) return h;
        h = -1;
        int deepest = 0;
        for (int octant = 0; octant < 8 && deepest <= kMaxRegionDepth; ++octant) {
            const std::int64_t child = block(values[b + octant]);
            if (child >= 0) deepest = std::max(deepest, self(self, child, depth + 1));
        }
        h = std::min(deepest + 1, kMaxRegionDepth + 1);
        return h;
    };
    const std::int64_t root = block(values[0]);
    return root < 0 || measure(measure, root, 0) <= kMaxRegionDepth;
}

struct Outcome {
    kaz::RealArray result;
    std::array<std::int64_t, 3> positions;
    std::vector<std::string> reports;
};

[[noreturn]] void differ(const char* what, int model, bool twin, const std::array<double, 6>& s,
                         const Outcome& literal, const Outcome& fast) {
    std::fprintf(
        stderr,
        "cast_fuzz: the %s differ: model %d, %s, segment (%.17g, %.17g, %.17g) to (%.17g, %.17g, %.17g)\n",
        what, model, twin ? "buffer twin" : "public script", s[0], s[1], s[2], s[3], s[4], s[5]);
    for (const Outcome* o : {&literal, &fast}) {
        std::fprintf(stderr, "  %s:", o == &literal ? "literal" : "fast");
        for (const double v : o->result) std::fprintf(stderr, " %.17g", v);
        std::fprintf(stderr, "; positions %lld %lld %lld; %zu reports\n",
                     static_cast<long long>(o->positions[0]), static_cast<long long>(o->positions[1]),
                     static_cast<long long>(o->positions[2]), o->reports.size());
        for (const std::string& report : o->reports) std::fprintf(stderr, "    %s\n", report.c_str());
    }
    std::abort();
}

bool same_bits(const kaz::RealArray& a, const kaz::RealArray& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::bit_cast<std::uint64_t>(a[i]) != std::bit_cast<std::uint64_t>(b[i])) return false;
    }
    return true;
}

void cast(Run& run, Input& in, bool twin) {
    const bool seek = in.byte() >= kKeepPositions;
    const int triangleAt = seek ? in.u16() : 0, regionAt = seek ? in.u16() : 0;
    const int model = run.models[in.byte() % run.models.size()];
    const std::array<double, 6> s = read_segment(run, in);

    const ModelRecord* record = kaz_model_get(model);
    if (seek && record != nullptr) {
        rt::buffer_seek(record->colTriBuffer, rt::buffer_seek_start,
                        triangleAt % (rt::buffer_get_size(record->colTriBuffer) + 1));
        rt::buffer_seek(record->colRegionBuffer, rt::buffer_seek_start,
                        regionAt % (rt::buffer_get_size(record->colRegionBuffer) + 1));
    }
    std::array<std::int64_t, 3> start{};
    for (std::size_t i = 0; i < 3; ++i) start[i] = rt::buffer_tell(run.buffers[i]);
    const auto outcome = [&](auto&& cast_it) {
        for (std::size_t i = 0; i < 3; ++i) rt::buffer_seek(run.buffers[i], rt::buffer_seek_start, start[i]);
        Outcome o;
        {
            rt::LogCapture log;
            o.result = cast_it();
            for (const rt::LogEntry& entry : log.entries()) o.reports.push_back(entry.text);
        }
        for (std::size_t i = 0; i < 3; ++i) o.positions[i] = rt::buffer_tell(run.buffers[i]);
        return o;
    };
    const FormValues values(record, twin);
    const auto fast_cast = [&] {
        return twin ? kaz__collision_cast_ray_buffer(model, s[0], s[1], s[2], s[3], s[4], s[5])
                    : kaz_collision_cast_ray(model, s[0], s[1], s[2], s[3], s[4], s[5]);
    };
    if (!walk_stays_shallow(values)) {
        outcome(fast_cast);
        return;
    }
    const long passes = static_cast<long>(kaz_cast_ray_pass_limit(values.size()));
    const Outcome literal = outcome([&] {
        return twin ? kaz_literal::cast_ray_buffer(model, s[0], s[1], s[2], s[3], s[4], s[5], passes)
                    : kaz_literal::cast_ray(model, s[0], s[1], s[2], s[3], s[4], s[5], passes);
    });
    const Outcome fast = outcome(fast_cast);
    if (!same_bits(fast.result, literal.result)) differ("results", model, twin, s, literal, fast);
    if (fast.positions != literal.positions) differ("read positions", model, twin, s, literal, fast);
    if (fast.reports != literal.reports) differ("reports", model, twin, s, literal, fast);
}

// ---- The other operations.

rt::Buffer& pick_buffer(Run& run, Input& in) {
    return run.buffers[in.byte() % run.buffers.size()];
}

// The operations on a model: the model (a byte), then the operation's own bytes.
void operate_on_model(Run& run, Input& in, Operation op) {
    const int model = run.models[in.byte() % run.models.size()];
    ModelRecord* record = kaz_model_get(model);
    if (record == nullptr) return;
    switch (op) {
        case Operation::optimize:
            kaz_collision_optimize(model);
            break;
        case Operation::dropUnpacked:
            record->colTriGrid.reset();
            record->colRegionList.reset();
            break;
        case Operation::editGrid: {
            // Other code's grid or list in the record's slot: a copy with one value changed.
            const int which = in.byte(), at = in.u16();
            const double value = buffer_value(in);
            if (which % 2 && record->colTriGrid && !record->colTriGrid->empty()) {
                auto grid = std::make_shared<std::vector<std::array<double, 12>>>(*record->colTriGrid);
                (*grid)[static_cast<std::size_t>(at) % grid->size()]
                       [static_cast<std::size_t>(which / 2) % 12] = value;
                record->colTriGrid = grid;
            } else if (record->colRegionList && !record->colRegionList->empty()) {
                auto list = std::make_shared<std::vector<double>>(*record->colRegionList);
                (*list)[static_cast<std::size_t>(at) % list->size()] = value;
                record->colRegionList = list;
            }
            break;
        }
        case Operation::reindex:
            kaz__index_collision_buffers(*record);
            break;
        case Operation::handles:
            switch (in.byte() % 4) {
                case 0:  // one buffer for both
                    record->colTriBuffer = record->colRegionBuffer;
                    break;
                case 1:
                    record->colTriBuffer = run.buffers[2];
                    break;
                case 2:
                    record->colRegionBuffer = run.buffers[2];
                    break;
                default:
                    record->colTriBuffer = run.buffers[0];
                    record->colRegionBuffer = run.buffers[1];
                    break;
            }
            break;
        case Operation::destroy: {
            const int how = in.byte() % 3;
            if (how == 0) {
                kaz_model_destroy(model);
                break;
            }
            if (how == 1) {
                rt::buffer_delete(record->colTriBuffer);
                rt::buffer_delete(record->colRegionBuffer);
            }
            kaz__model_unregister(model);
            break;
        }
        default:
            break;
    }
}

void operate(Run& run, Input& in, Operation op) {
    switch (op) {
        case Operation::read: {
            const rt::Buffer b = pick_buffer(run, in);
            const rt::BufferType type = in.pick(kTypes);
            for (int n = in.byte() % 4 + 1; n > 0; --n) rt::buffer_read(b, type);
            break;
        }
        case Operation::seek: {
            const rt::Buffer b = pick_buffer(run, in);
            const int base = in.byte() % 3;
            rt::buffer_seek(b,
                            base == 0   ? rt::buffer_seek_start
                            : base == 1 ? rt::buffer_seek_relative
                                        : rt::buffer_seek_end,
                            static_cast<std::int16_t>(in.u16()));
            break;
        }
        case Operation::write: {
            const rt::Buffer b = pick_buffer(run, in);
            const rt::BufferType type = in.pick(kTypes);
            rt::buffer_write(b, type, buffer_value(in));
            break;
        }
        case Operation::poke: {
            const rt::Buffer b = pick_buffer(run, in);
            const std::int64_t at = in.u16() % (rt::buffer_get_size(b) + 8);
            const rt::BufferType type = in.pick(kTypes);
            rt::buffer_poke(b, at, type, buffer_value(in));
            break;
        }
        case Operation::resize: {
            const rt::Buffer b = pick_buffer(run, in);
            const std::int64_t size = rt::buffer_get_size(b);
            const std::int64_t sizes[] = {size - 4, size - 48, size + 4, size + 48, 0, size / 2, size - 1};
            rt::buffer_resize(b, in.pick(sizes));
            break;
        }
        case Operation::copy: {
            const rt::Buffer from = pick_buffer(run, in), to = pick_buffer(run, in);
            const std::int64_t offset = in.u16() % (rt::buffer_get_size(from) + 1);
            const std::int64_t at = in.u16() % (rt::buffer_get_size(to) + 1);
            rt::buffer_copy(from, offset, in.byte() * 4, to, at);
            break;
        }
        case Operation::fill: {
            const rt::Buffer b = pick_buffer(run, in);
            const std::int64_t offset = in.byte() * 4;
            const rt::BufferType type = in.pick(kTypes);
            const double value = buffer_value(in);
            rt::buffer_fill(b, offset, type, value, in.byte() * 4);
            break;
        }
        case Operation::writableBytes: {
            const std::span<std::uint8_t> bytes = rt::buffer_bytes(pick_buffer(run, in));
            const int at = in.u16();
            const std::uint8_t value = in.byte();
            if (!bytes.empty()) bytes[static_cast<std::size_t>(at) % bytes.size()] = value;
            break;
        }
        case Operation::deleteBuffer:
            rt::buffer_delete(pick_buffer(run, in));
            break;
        case Operation::secondModel:
            if (run.models.size() < 4) {
                const ModelRecord* first = kaz_model_get(run.models.front());
                run.models.push_back(first ? register_model(first->colTriBuffer, first->colRegionBuffer)
                                           : register_model(run.buffers[0], run.buffers[1]));
            }
            break;
        case Operation::stride:
            KAZ_colTriBytes = in.pick(kOtherStrides);
            break;
        default:
            operate_on_model(run, in, op);
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const int modelsAlive = kaz__model_live_count();
    rt::LogCapture quiet;
    Input in({data, size});
    const std::optional<Level> level = read_level(in);
    if (!level) return 0;
    KAZ_colTriBytes = level->stride;

    Run run;
    const rt::BufferKind kind = level->grow ? rt::buffer_grow : rt::buffer_fixed;
    run.buffers = {rt::buffer_create_from_bytes(level->data.triangles, kind),
                   rt::buffer_create_from_bytes(level->data.regions, kind),
                   rt::buffer_create(64, rt::buffer_grow, 1)};
    const std::vector<double> header = float_values(std::span(level->data.regions).first(32));
    for (std::size_t k = 0; k < 3; ++k) run.lo[k] = std::isfinite(header[k + 1]) ? header[k + 1] : 0;
    run.edge = std::isfinite(header[4]) && header[4] > 0 ? header[4] : 1;
    run.solids = level->solids;
    run.models.push_back(register_model(run.buffers[0], run.buffers[1]));

    for (int n = 0; n < kMaxOperations && !in.ended(); ++n) {
        const int b = in.byte();
        if (b < kCastBytes) {
            cast(run, in, b & 1);
        } else {
            operate(run, in, static_cast<Operation>((b - kCastBytes) % kOperations));
        }
        quiet.clear();
    }

    for (const int model : run.models) kaz__model_unregister(model);
    for (const rt::Buffer b : run.buffers) rt::buffer_delete(b);
    KAZ_colTriBytes = 48;
    // Handles are never reused: the buffers made for this input are those from its first on (counting
    // every live buffer would take longer with each input).
    int buffersLeft = 0;
    const rt::Buffer next = rt::buffer_create(0, rt::buffer_fixed, 1);
    for (int id = run.buffers[0].id; id < next.id; ++id)
        buffersLeft += rt::buffer_exists(rt::Buffer(id)) ? 1 : 0;
    rt::buffer_delete(next);
    if (buffersLeft != 0 || kaz__model_live_count() != modelsAlive) {
        std::fprintf(stderr, "cast_fuzz: %d buffers and %d models left alive\n", buffersLeft,
                     kaz__model_live_count() - modelsAlive);
        std::abort();
    }
    return 0;
}
