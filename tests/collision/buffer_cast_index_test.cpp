// The buffer form's cast with its index against the literal cast, bit for bit, results and read
// positions: where the walk passes over more cells than it keeps after its last leaf that names a
// triangle, and after bytes written through the writable span instead of the buffer calls.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include <kaz/collision/cast_ray.h>
#include <kaz/model/load_sections.h>
#include <kaz/runtime/buffer.h>
#include "tests/collision/collision_fixture.h"
#include "tests/collision/literal_collision.h"

namespace kaz_test {
namespace {

using Segment = std::array<double, 6>;

// The public cast (the model is not optimized) and the buffer twin, each from the same read
// positions as the literal twin: the same doubles, and both positions left where the literal reads
// leave them. False, with the failures reported, when not.
bool expect_literal_cast(const CollisionModel& model, const Segment& s, const std::string& what) {
    const ModelRecord& r = model.record();
    const auto from = [&] {
        rt::buffer_seek(r.colTriBuffer, rt::buffer_seek_start, 5);
        rt::buffer_seek(r.colRegionBuffer, rt::buffer_seek_start, 7);
    };
    from();
    const kaz::RealArray want = kaz_literal::cast_ray_buffer(model.id(), s[0], s[1], s[2], s[3], s[4], s[5],
                                                             kaz_literal::kUnlimitedPasses);
    const std::int64_t wantAt[2] = {rt::buffer_tell(r.colTriBuffer), rt::buffer_tell(r.colRegionBuffer)};
    bool same = true;
    for (const bool twin : {false, true}) {
        from();
        const kaz::RealArray got =
            twin ? kaz__collision_cast_ray_buffer(model.id(), s[0], s[1], s[2], s[3], s[4], s[5])
                 : kaz_collision_cast_ray(model.id(), s[0], s[1], s[2], s[3], s[4], s[5]);
        const std::int64_t gotAt[2] = {rt::buffer_tell(r.colTriBuffer), rt::buffer_tell(r.colRegionBuffer)};
        const std::string where = what + (twin ? " (buffer twin)" : " (public cast)");
        EXPECT_TRUE(same_bits(got, want))
            << where << ": " << describe(got) << " instead of " << describe(want);
        EXPECT_EQ(gotAt[0], wantAt[0]) << where << ": triangle buffer position";
        EXPECT_EQ(gotAt[1], wantAt[1]) << where << ": region buffer position";
        same = same && same_bits(got, want) && gotAt[0] == wantAt[0] && gotAt[1] == wantAt[1];
    }
    return same;
}

// A small triangle around (x, y, z), its bounds within 0.4 of it.
Triangle9 speck(double x, double y, double z) {
    return {x - 0.4, y - 0.3, z, x + 0.4, y - 0.3, z, x, y + 0.3, z + 0.2};
}

constexpr double kCell = 8;  // the row's cells, split once more into leaves of 4

// A row of 64 cells of 8 units along x (y and z from 0 to 8) in a root of 512, each holding a speck
// off the line y = z = 3 in a leaf that line does not enter: on one side of it in the even cells, on
// the other in the odd ones, so that every pair of cells reaches over the line while each cell
// alone misses it. A cast along the line passes over every cell but the first, whose leaf on the
// line names a triangle parallel to it. `namingCell` (-1: none) also names a speck in the leaf on
// the line, far enough below it that its cell is still passed over. A heap of specks in the far
// corner gives the tree as many values as a level of this depth has: an index is made only for a
// tree whose walk stays far below the pass limit, which grows with the values.
CollisionData row_level(int namingCell) {
    std::vector<Triangle9> triangles = {{1, 2.5, 2, 3, 3.5, 3, 2, 3.8, 3.3}};
    for (int i = 0; i < 64; ++i) {
        const double x = i * kCell;
        triangles.push_back(i % 2 ? speck(x + 6, 1, 7) : speck(x + 2, 7, 1));
        if (i == namingCell) triangles.push_back(speck(x + 2, 1, 1));
    }
    triangles.insert(triangles.end(), 6000, speck(500, 500, 500));
    RegionTreeParams params;
    params.maxDepth = 7;
    params.maxTrianglesPerLeaf = 0;
    params.origin = std::array<double, 3>{0, 0, 0};
    params.edge = 64 * kCell;
    return kaz_build_collision_data(triangles, params);
}

// The walk with the index finds the last reads from the cells it passed over after the start's leaf,
// keeping the latest 32 of them; the plain walk's last leaf that names a triangle may lie among
// those, before them, or be the start's leaf, and the cast may leave out fewer cells than it keeps.
TEST(BufferCastIndexTest, CellsPassedOverLeaveThePositionsOfTheLiteralReads) {
    struct Case {
        const char* what;
        int namingCell, endCell;
    };
    const Case cases[] = {
        {"the last naming leaf among the cells kept", 10, 40},
        {"the last naming leaf in the earliest cell kept", 8, 39},
        {"the last naming leaf one cell before those kept", 7, 39},
        {"the last naming leaf far before those kept", 3, 62},
        {"the start's leaf the last naming one, many cells passed over", -1, 60},
        {"the start's leaf the last naming one, 32 cells passed over", -1, 32},
        {"the start's leaf the last naming one, 33 cells passed over", -1, 33},
        {"the start's leaf the last naming one, few cells passed over", -1, 12},
    };
    for (const Case& c : cases) {
        const CollisionData data = row_level(c.namingCell);
        ASSERT_TRUE(data.error.empty()) << data.error;
        const CollisionModel model(data);
        ASSERT_NE(buffer_index_now(model), nullptr) << c.what;
        expect_literal_cast(model, {0.5, 3, 3, c.endCell * kCell + 4.5, 3, 3}, c.what);
        // Back again: the start's leaf is read last.
        expect_literal_cast(model, {c.endCell * kCell + 4.5, 3, 3, 0.5, 3, 3},
                            std::string(c.what) + ", back");
    }
}

// Casts down onto a seeded level and across it, low.
std::vector<Segment> level_casts() {
    std::vector<Segment> casts;
    for (int i = 0; i < 12; ++i) {
        const double at = i;
        for (int j = 0; j < 12; ++j) {
            const double x = 4 + 9.7 * i, y = 3 + 9.9 * j;
            casts.push_back({x, y, 60, x + 0.3 * i, y - 0.2 * j, -20});
        }
        // Low across the ground, and over it where the ground lifted by 5 stands.
        casts.push_back({-5, 7 + 10 * at, 4, 125, 100 - 8 * at, 1});
        casts.push_back({-5, 5 + 10 * at, 8, 125, 90 - 7 * at, 6.5});
    }
    return casts;
}

void expect_literal_casts(const CollisionModel& model, const std::string& what) {
    int n = 0;
    for (const Segment& s : level_casts()) {
        // The first that differs says enough.
        if (!expect_literal_cast(model, s, what + ", cast " + std::to_string(n++))) return;
    }
}

void add_to_float(std::span<std::uint8_t> bytes, std::size_t at, float add) {
    float f;
    std::memcpy(&f, bytes.data() + at, 4);
    f += add;
    std::memcpy(bytes.data() + at, &f, 4);
}

// Bytes written through the writable span change what the casts must find: every triangle lifted,
// then every leaf made to list one far triangle only, each taken just before it is written. An index
// made from the bytes as they were no longer serves them: the casts walk the whole tree, until an
// index is made from the new bytes (as a load of them would make it).
TEST(BufferCastIndexTest, WritesThroughTheSpanGiveTheLiteralAnswersOnTheNextCast) {
    const CollisionData data = seeded_level_data(13, 12, 120, 4, 3, 6);
    ASSERT_TRUE(data.error.empty());
    const CollisionModel model(data);
    const ModelRecord& r = model.record();
    const std::vector<double> values = region_values(data);
    TreePlaces places;
    find_places(values, 0, places);
    struct Write {
        const char* what;
        std::function<void()> write;
    };
    const Write writes[] = {
        {"every triangle lifted by 5",
         [&] {
             const std::span<std::uint8_t> bytes = rt::buffer_bytes(r.colTriBuffer);
             for (std::size_t record = 0; record + 48 <= bytes.size(); record += 48) {
                 for (const std::size_t k : {2, 5, 8}) add_to_float(bytes, record + 4 * k, 5);
             }
         }},
        {"every leaf listing only the last triangle",
         [&] {
             const std::span<std::uint8_t> bytes = rt::buffer_bytes(r.colRegionBuffer);
             const float last = static_cast<float>(data.triangles.size() / 48 - 1);
             for (const std::size_t slot : places.children) {
                 if (values[slot] > 0.5) continue;
                 const auto list = static_cast<std::size_t>(-values[slot]);
                 for (std::size_t k = 1; k <= static_cast<std::size_t>(values[list]); ++k)
                     std::memcpy(bytes.data() + 4 * (list + k), &last, 4);
             }
         }},
    };
    expect_literal_casts(model, "as built");
    for (const Write& w : writes) {
        ASSERT_NE(buffer_index_now(model), nullptr) << w.what;
        w.write();
        EXPECT_EQ(buffer_index_now(model), nullptr) << w.what << ": the index of the bytes before";
        expect_literal_casts(model, w.what);
        kaz__index_collision_buffers(model.record());
        ASSERT_NE(buffer_index_now(model), nullptr) << w.what;
        expect_literal_casts(model, std::string(w.what) + ", with the index of the new bytes");
    }
}

}  // namespace
}  // namespace kaz_test
