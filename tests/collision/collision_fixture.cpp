/*
 * Makes seeded triangle levels and hand-written region trees, packs them as the bytes collision
 * buffers hold, and registers models over them. Levels are lists of nine-value triangles; they
 * become queryable through the builder's CollisionData, whose two byte arrays feed both a
 * CollisionModel and the BruteForce reference, so the two can be compared on equal data. The
 * random levels draw from one generator in a fixed order, so adding or moving a draw changes all
 * that follows it.
 */
#include "tests/collision/collision_fixture.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <numeric>
#include <sstream>

#include <kaz/collision/collision_optimize.h>
#include <kaz/collision/data/collision_view.h>
#include <kaz/collision/segment_triangle.h>
#include <kaz/model/globals.h>
#include <kaz/model/load_sections.h>
#include <kaz/runtime/buffer.h>
#include <kaz/runtime/numeric.h>
#include "tools/workloads/closed_solids.h"

namespace kaz_test {

std::vector<double> counting(int values) {
    std::vector<double> v(static_cast<std::size_t>(values));
    std::iota(v.begin(), v.end(), 0.0);
    return v;
}

// Narrowing to float comes first, so a double may be rounded here. Shifting the bits out keeps the
// byte order independent of the host: 1.0 is 0x3F800000 and becomes 00 00 80 3F.
std::vector<std::uint8_t> float_bytes(std::span<const double> values) {
    std::vector<std::uint8_t> out;
    for (const double v : values) {
        const auto bits = std::bit_cast<std::uint32_t>(static_cast<float>(v));
        for (int k = 0; k < 4; ++k) out.push_back(static_cast<std::uint8_t>(bits >> (8 * k)));
    }
    return out;
}

// Twelve floats of four bytes make 48 bytes a record, the stride CollisionModel sets, with nothing
// between records.
std::vector<std::uint8_t> triangle_records(const std::vector<Triangle12>& triangles) {
    std::vector<std::uint8_t> out;
    for (const Triangle12& t : triangles) {
        const std::vector<std::uint8_t> b = float_bytes(t);
        out.insert(out.end(), b.begin(), b.end());
    }
    return out;
}

// The normal is the unit cross product of A-B and A-C, so it points to the side from which the
// vertices run counter-clockwise: (0,0,0), (1,0,0), (0,1,0) gives (0,0,1).
Triangle12 with_normal(const Triangle9& t) {
    const double e1[3] = {t[3] - t[0], t[4] - t[1], t[5] - t[2]};
    const double e2[3] = {t[6] - t[0], t[7] - t[1], t[8] - t[2]};
    double n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                   e1[0] * e2[1] - e1[1] * e2[0]};
    const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    Triangle12 out{};
    for (int k = 0; k < 9; ++k) out[k] = t[k];
    // A triangle without area gets a zero normal here, where dividing by its length would give
    // NaN.
    for (int k = 0; k < 3; ++k) out[9 + k] = len > 0 ? n[k] / len : 0;
    return out;
}

// Registration comes first because record() finds the model through id_. The index is made last,
// since it is built from both buffers.
CollisionModel::CollisionModel(std::span<const std::uint8_t> triangles, std::span<const std::uint8_t> regions)
    : id_(kaz__model_register()) {
    KAZ_colTriBytes = 48;
    ModelRecord& r = record();
    r.loaded = true;
    r.colTriBuffer = rt::buffer_create_from_bytes(triangles, rt::buffer_fixed);
    r.colRegionBuffer = rt::buffer_create_from_bytes(regions, rt::buffer_fixed);
    // As the model's load makes it.
    kaz__index_collision_buffers(r);
}

CollisionModel::CollisionModel() : id_(kaz__model_register()) {
    KAZ_colTriBytes = 48;
    record().loaded = true;
}

CollisionModel::~CollisionModel() {
    // The record is reached through the id, so the buffers go before the model is unregistered.
    // The checks let a model without collision data pass through here too.
    ModelRecord& r = record();
    if (r.colTriBuffer.valid()) rt::buffer_delete(r.colTriBuffer);
    if (r.colRegionBuffer.valid()) rt::buffer_delete(r.colRegionBuffer);
    kaz__model_unregister(id_);
}

void CollisionModel::optimize() const {
    kaz_collision_optimize(id_);
}

const kaz_collision::CastIndex* buffer_index_now(const CollisionModel& model) {
    const CollisionCastIndex& cast = model.record().castIndex;
    // An index made from buffers since replaced counts as none. The pointer is borrowed from the
    // record, so it must not outlive it.
    return cast.made_from(model.record().colTriBuffer, model.record().colRegionBuffer) ? cast.index.get()
                                                                                       : nullptr;
}

std::vector<double> tree(double root, std::array<double, 3> origin, double edge, double count,
                         std::vector<double> body) {
    // The header fills slots 0 to 7, with the count in 7, so a root of 8 names the first body
    // value as its first child and -8 names it as a leaf list.
    std::vector<double> v{root, origin[0], origin[1], origin[2], edge, 0, 0, count};
    v.insert(v.end(), body.begin(), body.end());
    return v;
}

SolidsLevel closed_solids_level(std::uint32_t seed, double size, int boxes, int tetrahedra) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> unit(0, 1);
    SolidsLevel level;
    level.triangles = {{0, 0, 0, size, 0, 0, size, size, 0}, {0, 0, 0, size, size, 0, 0, size, 0}};
    const double step = size / 32;
    for (int n = 0; n < boxes + tetrahedra; ++n) {
        const bool onLattice = n % 2 == 0;
        // With size 320 the step is 10, so a lattice solid moves 47 to 50 while the others keep
        // 47.
        const auto at = [&](double v) { return onLattice ? std::round(v / step) * step : v; };
        const double w = at(size * (0.06 + 0.2 * unit(rng))), x = at(size * (0.05 + 0.7 * unit(rng)));
        const double y = at(size * (0.05 + 0.7 * unit(rng))), z = n % 3 == 1 ? at(size * 0.3 * unit(rng)) : 0;
        const double top = z + std::max(step, at(size * (0.05 + 0.35 * unit(rng))));
        // The floor of one step matters off the lattice: w can be as little as 1.92 steps, and
        // half of that, 0.96, is raised to 1.
        const std::array<double, 3> lo{x, y, z},
            hi{x + w, y + std::max(step, at(w * (0.5 + unit(rng)))), top};
        if (n < boxes) {
            kaz::bench::add_box(level.triangles, lo, hi);
        } else {
            // A base triangle in the solid's bottom plane and an apex above it.
            kaz::bench::add_tetrahedron(
                level.triangles, {{{lo[0], lo[1], lo[2]},
                                   {hi[0], lo[1], lo[2]},
                                   {at(lo[0] + w * unit(rng)), hi[1], lo[2]},
                                   {at(lo[0] + w * unit(rng)), at(lo[1] + w * unit(rng) * 0.5), hi[2]}}});
        }
        // These bounds are tight for a tetrahedron as well: its base reaches both ends in x and y,
        // and its apex, at most w / 2 along y, stays within the depth and reaches the top.
        level.solids.push_back({lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]});
    }
    return level;
}

CollisionData seeded_level_data(std::uint32_t seed, int cells, double size, int maxDepth, int perLeaf,
                                double padding) {
    RegionTreeParams params;
    params.maxDepth = maxDepth;
    params.maxTrianglesPerLeaf = perLeaf;
    params.padding = padding;
    // The tree settings play no part in test_level, so one seed gives the same input triangles
    // whatever the depth, leaf size or padding.
    return kaz_build_collision_data(test_level(seed, cells, size), params);
}

std::vector<Triangle9> test_level(std::uint32_t seed, int cells, double size) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> bump(0, 3), unit(0, 1);
    // One height per grid corner, stored row by row and shared by the quads that meet there, so
    // the ground has no cracks. With 2 cells there are 9 heights, and corner (1, 2) is at 2 * 3 +
    // 1 = 7.
    std::vector<double> height((cells + 1) * (cells + 1));
    for (double& h : height) h = bump(rng);
    const double step = size / cells;
    const auto at = [&](int i, int j) {
        return std::array<double, 3>{i * step, j * step,
                                     height[static_cast<std::size_t>(j * (cells + 1) + i)]};
    };
    std::vector<Triangle9> out;
    for (int j = 0; j < cells; ++j) {
        for (int i = 0; i < cells; ++i) {
            const auto p00 = at(i, j), p10 = at(i + 1, j), p11 = at(i + 1, j + 1), p01 = at(i, j + 1);
            out.push_back({p00[0], p00[1], p00[2], p10[0], p10[1], p10[2], p11[0], p11[1], p11[2]});
            out.push_back({p00[0], p00[1], p00[2], p11[0], p11[1], p11[2], p01[0], p01[1], p01[2]});
        }
    }
    for (int b = 0; b < 6; ++b) {
        const double x = unit(rng) * size * 0.8, y = unit(rng) * size * 0.8;
        const double w = 5 + unit(rng) * size * 0.1;
        // Ground heights stay below 3 and the boxes span from 2 to at least 4, so their tops clear
        // the ground while their bottoms may be sunk in it.
        const std::array<double, 3> lo{x, y, 2}, hi{x + w, y + w * (0.5 + unit(rng)), 4 + unit(rng) * 30};
        kaz::bench::add_box(out, lo, hi);
    }
    for (int r = 0; r < 4; ++r) {
        // A ramp rising along x at about 30 degrees.
        const double x = unit(rng) * size * 0.7, y = unit(rng) * size * 0.7, len = 20 + unit(rng) * 20;
        // 0.577 is about the tangent of 30 degrees: a ramp 20 long climbs 11.54, from 3 to 14.54.
        const double rise = len * 0.577;
        out.push_back({x, y, 3, x + len, y, 3 + rise, x + len, y + 10, 3 + rise});
        out.push_back({x, y, 3, x + len, y + 10, 3 + rise, x, y + 10, 3});
    }
    return out;
}

bool same_bits(const kaz::RealArray& a, const kaz::RealArray& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::bit_cast<std::uint64_t>(a[i]) != std::bit_cast<std::uint64_t>(b[i])) return false;
    }
    return true;
}

std::vector<double> region_values(const CollisionData& data) {
    std::vector<double> values;
    for (std::size_t at = 0; at + 4 <= data.regions.size(); at += 4) {
        float f;
        std::memcpy(&f, data.regions.data() + at, 4);
        values.push_back(f);
    }
    return values;
}

// A positive value is the index of eight consecutive children; otherwise its negation is the index
// of a leaf list. If v[0] is 8, slots 8 to 15 are visited; if v[8] is -16 and v[16] is 2, places
// 16, 17 and 18 are added. Indices are not checked, so the tree must be sound, and `out` is
// appended to, not cleared.
void find_places(const std::vector<double>& v, std::size_t slot, TreePlaces& out) {
    out.children.push_back(slot);
    if (v[slot] > 0.5) {
        for (std::size_t o = 0; o < 8; ++o) find_places(v, static_cast<std::size_t>(v[slot]) + o, out);
        return;
    }
    const auto list = static_cast<std::size_t>(-v[slot]);
    // An empty leaf holds the index of the leaf the nearest-point search goes to instead.
    const std::size_t n = v[list] > 0.5 ? static_cast<std::size_t>(v[list]) : 1;
    for (std::size_t k = 0; k <= n; ++k) out.leafValues.push_back(list + k);
}

BruteForce::BruteForce(const CollisionData& data) {
    const auto f32 = [](const std::vector<std::uint8_t>& b, std::size_t at) {
        std::uint32_t bits = 0;
        for (int k = 0; k < 4; ++k) bits |= static_cast<std::uint32_t>(b[at + k]) << (8 * k);
        return static_cast<double>(std::bit_cast<float>(bits));
    };
    for (std::size_t i = 0; i + 48 <= data.triangles.size(); i += 48) {
        Triangle12 t{};
        for (std::size_t k = 0; k < 12; ++k) t[k] = f32(data.triangles, i + 4 * k);
        triangles.push_back(t);
    }
    // Bytes 4, 8 and 12 are values 1 to 3 of the tree's header, so the region data must hold at
    // least 16 bytes.
    origin = {f32(data.regions, 4), f32(data.regions, 8), f32(data.regions, 12)};
}

// Each hit becomes the new end, so later triangles are tested against the shortened segment. Going
// from height 10 to 0, a hit at 4 hides a triangle at 2 but still yields to one at 7. Without a
// hit the result is the end with normal (0, 0, 1).
kaz::RealArray BruteForce::cast(double x1, double y1, double z1, double x2, double y2, double z2) const {
    const double s[3] = {x1 - origin[0], y1 - origin[1], z1 - origin[2]};
    double e[3] = {x2 - origin[0], y2 - origin[1], z2 - origin[2]};
    double d[3] = {e[0] - s[0], e[1] - s[1], e[2] - s[2]};
    double normal[3] = {0, 0, 1};
    for (const Triangle12& t : triangles) {
        double p[3];
        if (!kaz_collision::segment_meets_triangle(s, d, t, p)) continue;
        for (int k = 0; k < 3; ++k) {
            e[k] = p[k];
            // The test takes the start and the difference, so moving the end alone would not
            // shorten the segment.
            d[k] = e[k] - s[k];
            normal[k] = t[9 + k];
        }
    }
    return {e[0] + origin[0], e[1] + origin[1], e[2] + origin[2], normal[0], normal[1], normal[2]};
}

std::string describe(const kaz::RealArray& a) {
    std::ostringstream out;
    // Seventeen significant digits tell any two different finite doubles apart, so a mismatch in
    // the last bit shows in the message.
    out.precision(17);
    out << "[";
    for (std::size_t i = 0; i < a.size(); ++i) out << (i ? ", " : "") << a[i];
    out << "]";
    return out.str();
}

}  // namespace kaz_test
