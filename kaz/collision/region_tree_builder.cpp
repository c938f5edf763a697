/*
 * Turns a triangle list into two byte blocks: the triangle table, and an octree kept as one flat
 * array of values. The parameters are checked first. The root cube is fixed next, because
 * triangles are stored relative to its rounded origin and the tree is built from those stored
 * values. Builder appends blocks and leaf lists to `values` recursively, noting empty and filled
 * leaves on the way; the redirects are written last, once every filled leaf has its index. Values
 * stay doubles until the end, where they are written as 32-bit floats.
 */
#include <kaz/collision/region_tree_builder.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include <kaz/math/tri_box.h>

namespace {

// Indices, counts and triangle numbers are all stored as floats, which hold every whole number
// only up to 2^24; 16777217 would read back as 16777216 and point at the wrong value.
constexpr std::size_t kMaxExactValues = std::size_t{1} << 24;
// Above this many empty-by-filled leaf pairs the nearest filled leaf is not searched for; such an
// empty leaf redirects to itself (which reads as empty).
constexpr double kMaxRedirectPairs = 5e7;

// The cast rounds to nearest and may land above v; one step down then gives the largest float that
// is not above it.
float float_down(double v) {
    float f = static_cast<float>(v);
    if (static_cast<double>(f) > v) f = std::nextafter(f, -std::numeric_limits<float>::infinity());
    return f;
}
float float_up(double v) {
    float f = static_cast<float>(v);
    if (static_cast<double>(f) < v) f = std::nextafter(f, std::numeric_limits<float>::infinity());
    return f;
}

// Shifting the bit pattern writes the low byte first on any host: 1.0 (0x3F800000) becomes 00 00
// 80 3F.
void put_f32(std::vector<std::uint8_t>& out, double v) {
    const auto bits = std::bit_cast<std::uint32_t>(static_cast<float>(v));
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<std::uint8_t>(bits >> (8 * k)));
}

struct Cell {
    double corner[3];
    double edge;
};

struct Builder {
    const RegionTreeParams& params;
    const std::vector<std::array<double, 12>>& tris;  // relative vertices and normals, float-exact
    // Starts as the eight header values, so the index of a block or leaf is at least 8 and its
    // sign alone tells the two apart.
    std::vector<double> values;
    struct EmptyLeaf {
        std::size_t slot;  // where its child value goes
        double centre[3];
    };
    std::vector<EmptyLeaf> empty;
    struct FilledLeaf {
        std::size_t index;
        double centre[3];
    };
    std::vector<FilledLeaf> filled;
    bool overflow = false;

    // Only the parent's list is tested. A child's grown box lies inside the parent's grown box, so
    // nothing is missed, and the candidates' ascending order carries over.
    std::vector<int> touching(const Cell& cell, const std::vector<int>& candidates) const {
        const double half = cell.edge / 2;
        const double grown = half + params.padding;
        std::vector<int> out;
        for (const int t : candidates) {
            if (kaz_tri_box_intersection(cell.corner[0] + half, cell.corner[1] + half, cell.corner[2] + half,
                                         grown, grown, grown, tris[static_cast<std::size_t>(t)]) > 0.5) {
                out.push_back(t);
            }
        }
        return out;
    }

    // Writes the cell's subtree and stores its child value at values[slot].
    void build(const Cell& cell, int depth, const std::vector<int>& candidates, std::size_t slot) {
        if (overflow) return;
        const std::vector<int> inside = touching(cell, candidates);
        const double half = cell.edge / 2;
        // Checked before the leaf limit, which a list of 0 would also pass: an empty cell must not
        // become a redirect target. Its slot stays 0 until write_empty_leaves fills it.
        if (inside.empty()) {
            empty.push_back({slot, {cell.corner[0] + half, cell.corner[1] + half, cell.corner[2] + half}});
            return;
        }
        // At maxDepth a leaf takes its whole list, however long. With maxTrianglesPerLeaf 0, every
        // non-empty cell is split down to that depth.
        if (depth >= params.maxDepth || static_cast<int>(inside.size()) <= params.maxTrianglesPerLeaf) {
            if (values.size() + inside.size() + 1 > kMaxExactValues) {
                overflow = true;
                return;
            }
            const std::size_t index = values.size();
            values.push_back(static_cast<double>(inside.size()));
            for (const int t : inside) values.push_back(t);
            // For example, triangles 3 and 7 listed at index 16 give the values 2, 3, 7 there and
            // -16 in the parent's slot.
            values[slot] = -static_cast<double>(index);
            filled.push_back({index, {cell.corner[0] + half, cell.corner[1] + half, cell.corner[2] + half}});
            return;
        }
        if (values.size() + 8 > kMaxExactValues) {
            overflow = true;
            return;
        }
        // All eight slots are reserved before any child is built, so they stay adjacent while the
        // subtrees are appended behind them. Slots are passed as indices because growing the
        // vector can move its storage.
        const std::size_t block = values.size();
        values.resize(block + 8, 0);
        values[slot] = static_cast<double>(block);
        for (int o = 0; o < 8; ++o) {
            // Bits 0, 1 and 2 of o choose the upper half in x, y and z: octant 5 (binary 101) is
            // upper in x and z, lower in y.
            const Cell child{{cell.corner[0] + half * (o & 1), cell.corner[1] + half * ((o >> 1) & 1),
                              cell.corner[2] + half * ((o >> 2) & 1)},
                             half};
            build(child, depth + 1, inside, block + static_cast<std::size_t>(o));
        }
    }

    // The whole tree below the root cell of edge `edge`, then the empty leaves' redirects; false
    // when it needs more values than a float counts exactly.
    bool build_tree(double edge, const std::vector<int>& placed) {
        // Slot 0 is the header's root value. The corner is zero because the triangles are already
        // relative to the cube's origin.
        build(Cell{{0, 0, 0}, edge}, 0, placed, 0);
        if (!overflow) write_empty_leaves();
        return !overflow;
    }

    void write_empty_leaves() {
        const bool search =
            static_cast<double>(empty.size()) * static_cast<double>(filled.size()) <= kMaxRedirectPairs;
        for (const EmptyLeaf& leaf : empty) {
            if (values.size() + 2 > kMaxExactValues) {
                overflow = true;
                return;
            }
            const std::size_t index = values.size();
            // The leaf's own index remains when the search is skipped or there is no filled leaf;
            // it leads back to this count of 0.
            std::size_t redirect = index;
            double best = std::numeric_limits<double>::infinity();
            if (search) {
                for (const FilledLeaf& f : filled) {
                    double d = 0;
                    for (int k = 0; k < 3; ++k)
                        d += (f.centre[k] - leaf.centre[k]) * (f.centre[k] - leaf.centre[k]);
                    // Squared distances are enough for ordering, and the strict comparison lets
                    // the filled leaf recorded first win a tie.
                    if (d < best) {
                        best = d;
                        redirect = f.index;
                    }
                }
            }
            values.push_back(0);
            values.push_back(static_cast<double>(redirect));
            values[leaf.slot] = -static_cast<double>(index);
        }
    }
};

// Returns the message for the first bad parameter, or an empty string when all pass. The finite
// tests are needed because a NaN padding would slip through `< 0`.
std::string check(const RegionTreeParams& p, std::size_t count) {
    if (p.maxDepth < 0 || p.maxDepth > 20)
        return "maxDepth " + std::to_string(p.maxDepth) + " is not in 0..20";
    if (p.maxTrianglesPerLeaf < 0) return "maxTrianglesPerLeaf is negative";
    if (!std::isfinite(p.padding) || p.padding < 0) return "padding is negative or not finite";
    if (p.edge && !(std::isfinite(*p.edge) && *p.edge > 0)) return "edge is not a positive finite number";
    if (p.origin &&
        !std::all_of(p.origin->begin(), p.origin->end(), [](double v) { return std::isfinite(v); })) {
        return "origin is not finite";
    }
    if (count >= kMaxExactValues)
        return std::to_string(count) + " triangles are more than a float counts exactly";
    return {};
}

bool finite(const std::array<double, 9>& t) {
    return std::all_of(t.begin(), t.end(), [](double v) { return std::isfinite(v); });
}

struct RootCube {
    std::array<double, 3> origin{};
    double edge = 1;
};

// The root cube, in single precision as the file stores it: as the parameters give it, or covering
// every finite triangle grown by the padding, its largest side (at least 1) as the edge.
RootCube root_cube(std::span<const std::array<double, 9>> triangles, const RegionTreeParams& params) {
    std::array<double, 3> lo{0, 0, 0}, hi{0, 0, 0};
    // Without a finite triangle, lo and hi stay 0 and the cube still gets a valid edge: the larger
    // of 1 and twice the padding when no origin or edge is given.
    bool any = false;
    for (const auto& t : triangles) {
        if (!finite(t)) continue;
        for (int v = 0; v < 3; ++v) {
            for (int k = 0; k < 3; ++k) {
                const double c = t[static_cast<std::size_t>(3 * v + k)];
                lo[k] = any ? std::min(lo[k], c) : c;
                hi[k] = any ? std::max(hi[k], c) : c;
            }
            // Set only after all three axes, so that the first vertex seeds each of them.
            any = true;
        }
    }
    RootCube cube;
    for (int k = 0; k < 3; ++k) {
        cube.origin[k] = params.origin ? static_cast<double>(static_cast<float>((*params.origin)[k]))
                                       : static_cast<double>(float_down(lo[k] - params.padding));
    }
    if (params.edge) {
        cube.edge = static_cast<double>(float_up(*params.edge));
    } else {
        // Measured from the rounded origin, so the edge also covers what rounding the corner down
        // added. With lo 0, hi 10 and padding 2 on an axis, the origin is -2 and the edge 14.
        for (int k = 0; k < 3; ++k) cube.edge = std::max(cube.edge, hi[k] + params.padding - cube.origin[k]);
        cube.edge = static_cast<double>(float_up(cube.edge));
    }
    return cube;
}

// A triangle as stored: its vertices relative to the origin, rounded to float, and the unit normal
// of those, rounded. False for a triangle without a normal (zero area, or a coordinate that is not
// finite), which keeps a zero normal (and zero vertices when one is not finite).
bool store_triangle(const std::array<double, 9>& t, const std::array<double, 3>& origin,
                    std::array<double, 12>& stored) {
    stored.fill(0);
    if (!finite(t)) return false;
    for (std::size_t k = 0; k < 9; ++k)
        stored[k] = static_cast<double>(static_cast<float>(t[k] - origin[k % 3]));
    // The normal is taken from the rounded vertices, so it matches what is stored; a sliver that
    // rounding flattens counts as having none.
    const std::array<double, 12>& r = stored;
    const double e1[3] = {r[3] - r[0], r[4] - r[1], r[5] - r[2]};
    const double e2[3] = {r[6] - r[0], r[7] - r[1], r[8] - r[2]};
    const double n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                         e1[0] * e2[1] - e1[1] * e2[0]};
    const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    // The negated test also catches a NaN length, and the second one a length that overflowed.
    if (!(len > 0) || !std::isfinite(len)) return false;
    for (std::size_t k = 0; k < 3; ++k) stored[9 + k] = static_cast<double>(static_cast<float>(n[k] / len));
    return true;
}

// The region tree's header: root value 0 (set by the build), origin, edge, reserved values, the
// triangle count.
std::vector<double> header(const RootCube& cube, std::size_t triangles) {
    return {
        0, cube.origin[0], cube.origin[1], cube.origin[2], cube.edge, 0, 0, static_cast<double>(triangles)};
}

}  // namespace

CollisionData kaz_build_collision_data(std::span<const std::array<double, 9>> triangles,
                                       const RegionTreeParams& params) {
    CollisionData out;
    out.error = check(params, triangles.size());
    if (!out.error.empty()) return out;

    const RootCube cube = root_cube(triangles, params);
    std::vector<std::array<double, 12>> stored(triangles.size());
    std::vector<int> placed;
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        if (store_triangle(triangles[i], cube.origin, stored[i])) {
            // Filled in ascending order, which the leaf lists inherit. Degenerate triangles are
            // left out here but keep their record in `stored`, so numbers still match the input.
            placed.push_back(static_cast<int>(i));
        } else {
            out.degenerate.push_back(static_cast<int>(i));
        }
    }

    Builder b{params, stored, header(cube, triangles.size()), {}, {}, false};
    if (!b.build_tree(cube.edge, placed)) {
        // Drops the degenerate list gathered above, so a failed result carries only its error.
        out = CollisionData{};
        out.error =
            "the region tree needs more than 2^24 values; lower maxDepth or raise maxTrianglesPerLeaf";
        return out;
    }

    out.triangles.reserve(stored.size() * 48);
    for (const auto& r : stored) {
        for (const double v : r) put_f32(out.triangles, v);
    }
    out.regions.reserve(b.values.size() * 4);
    for (const double v : b.values) put_f32(out.regions, v);
    return out;
}
