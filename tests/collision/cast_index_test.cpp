// The segment cast's index: made where the data come in, one for both storage forms, kept with the
// model and let go with it, small beside the data, and serving a form only while that form is the
// very data it was made from. Every cast it serves, or no longer serves, gives the literal answers.
#include <kaz/collision/data/cast_index.h>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <kaz/collision/cast_ray.h>
#include <kaz/collision/collision_optimize.h>
#include <kaz/model/destroy.h>
#include <kaz/model/load_sections.h>
#include <kaz/runtime/buffer.h>
#include "tests/collision/collision_fixture.h"
#include "tests/collision/literal_collision.h"

namespace kaz_test {
namespace {

using Segment = std::array<double, 6>;

// Seeded casts down onto a level of `size` units and across it.
std::vector<Segment> casts_over(double size, std::uint32_t seed, int count) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> at(0, size), dz(-60, -5), side(-20, 20);
    std::vector<Segment> out;
    for (int n = 0; n < count; ++n) {
        const double x = at(rng), y = at(rng);
        out.push_back({x, y, 30, x + side(rng), y + side(rng), dz(rng)});
        out.push_back({-5, at(rng), 4, size + 5, at(rng), 2});
    }
    return out;
}

// The public cast on the model as it is now against the literal one: the same doubles. False, with
// the first difference reported, when not.
bool casts_as_literal(const CollisionModel& model, const std::vector<Segment>& casts,
                      const std::string& what) {
    for (const Segment& s : casts) {
        const kaz::RealArray want = kaz_literal::cast_ray(model.id(), s[0], s[1], s[2], s[3], s[4], s[5],
                                                          kaz_literal::kUnlimitedPasses);
        const kaz::RealArray got = kaz_collision_cast_ray(model.id(), s[0], s[1], s[2], s[3], s[4], s[5]);
        if (!same_bits(got, want)) {
            ADD_FAILURE() << what << ": " << describe(got) << " instead of " << describe(want);
            return false;
        }
    }
    return true;
}

// Whether the cast's index serves the model's unpacked form as the record holds it.
bool serves_unpacked(const ModelRecord& r) {
    const CollisionCastIndex& c = r.castIndex;
    const auto same = [](const std::weak_ptr<const void>& a, const auto& b) {
        return !a.owner_before(b) && !b.owner_before(a);
    };
    return c.index && r.colTriGrid && same(c.grid, r.colTriGrid) && same(c.list, r.colRegionList);
}

TEST(CastIndexTest, OneIndexServesBothFormsAndGoesWithTheModel) {
    const CollisionData data = seeded_level_data(5, 16, 160, 6, 2, 4);
    ASSERT_TRUE(data.error.empty()) << data.error;
    std::weak_ptr<const kaz_collision::CastIndex> held;
    {
        const CollisionModel model(data);
        const kaz_collision::CastIndex* made = buffer_index_now(model);
        ASSERT_NE(made, nullptr) << "made as the load makes it";
        held = model.record().castIndex.index;
        const std::vector<Segment> casts = casts_over(160, 1, 100);
        EXPECT_TRUE(casts_as_literal(model, casts, "buffer form"));
        model.optimize();
        EXPECT_EQ(model.record().castIndex.index.get(), made) << "the unpacked form of the same bytes";
        EXPECT_TRUE(serves_unpacked(model.record()));
        EXPECT_EQ(buffer_index_now(model), made) << "and still the buffers'";
        EXPECT_TRUE(casts_as_literal(model, casts, "unpacked form"));
        // Buffers changed before unpacking: the unpacked form gets an index of its own values.
        rt::buffer_poke(model.record().colTriBuffer, 8, rt::buffer_f32, 0.5);
        EXPECT_EQ(buffer_index_now(model), nullptr);
        model.optimize();
        EXPECT_TRUE(serves_unpacked(model.record()));
        EXPECT_NE(model.record().castIndex.index.get(), made);
        EXPECT_TRUE(casts_as_literal(model, casts, "unpacked form of the changed bytes"));
    }
    EXPECT_TRUE(held.expired()) << "the model's index outlives it";
}

TEST(CastIndexTest, DestroyingAModelLetsItsIndexGo) {
    const CollisionData data = seeded_level_data(7, 10, 100, 5, 3, 2);
    ASSERT_TRUE(data.error.empty()) << data.error;
    const int id = kaz__model_register();
    ModelRecord& r = *kaz_model_get(id);
    r.colTriBuffer = rt::buffer_create_from_bytes(data.triangles, rt::buffer_fixed);
    r.colRegionBuffer = rt::buffer_create_from_bytes(data.regions, rt::buffer_fixed);
    kaz__index_collision_buffers(r);
    kaz_collision_optimize(id);
    const std::weak_ptr<const kaz_collision::CastIndex> held = r.castIndex.index;
    ASSERT_FALSE(held.expired());
    kaz_model_destroy(id);
    EXPECT_TRUE(held.expired());
}

// Other code may put any grid or list in the record: they are other vectors, which the index does
// not stand for, whatever their place in memory; the cast walks them without it.
TEST(CastIndexTest, AGridOrListPutThereByOtherCodeIsCastWithoutTheIndex) {
    const CollisionData data = seeded_level_data(9, 12, 120, 5, 2, 3);
    ASSERT_TRUE(data.error.empty()) << data.error;
    const CollisionModel model(data);
    model.optimize();
    ModelRecord& r = model.record();
    ASSERT_TRUE(serves_unpacked(r));
    const std::vector<Segment> casts = casts_over(120, 2, 150);
    struct Edit {
        const char* what;
        void (*edit)(ModelRecord&);
    };
    const Edit edits[] = {
        {"every triangle lifted by 3, in a copy of the grid",
         [](ModelRecord& m) {
             auto grid = std::make_shared<std::vector<Triangle12>>(*m.colTriGrid);
             for (Triangle12& t : *grid) {
                 for (const int k : {2, 5, 8}) t[k] += 3;
             }
             m.colTriGrid = grid;
         }},
        {"the grid and list let go and made again, every leaf listing its first triangle only",
         [](ModelRecord& m) {
             const std::vector<Triangle12> grid = *m.colTriGrid;
             std::vector<double> list = *m.colRegionList;
             m.colTriGrid.reset();
             m.colRegionList.reset();
             TreePlaces places;
             find_places(list, 0, places);
             for (const std::size_t slot : places.children) {
                 if (list[slot] > 0.5) continue;
                 const auto leaf = static_cast<std::size_t>(-list[slot]);
                 for (std::size_t k = 2; k <= static_cast<std::size_t>(list[leaf]); ++k)
                     list[leaf + k] = list[leaf + 1];
             }
             m.colTriGrid = std::make_shared<const std::vector<Triangle12>>(grid);
             m.colRegionList = std::make_shared<const std::vector<double>>(list);
         }},
    };
    for (const Edit& e : edits) {
        e.edit(r);
        EXPECT_FALSE(serves_unpacked(r)) << e.what;
        EXPECT_TRUE(casts_as_literal(model, casts, e.what));
    }
}

// The index stays a small part of what it stands for: on a padded level that lists each triangle in
// many leaves, at most a quarter of the collision data.
TEST(CastIndexTest, AnIndexIsAQuarterOfItsDataAtMost) {
    const CollisionData data = seeded_level_data(11, 64, 640, 8, 8, 10);
    ASSERT_TRUE(data.error.empty()) << data.error;
    const CollisionModel model(data);
    const kaz_collision::CastIndex* index = buffer_index_now(model);
    ASSERT_NE(index, nullptr);
    const std::size_t collisionBytes = data.triangles.size() + data.regions.size();
    EXPECT_LE(index->bytes() * 4, collisionBytes) << index->bytes() << " bytes for " << collisionBytes;
}

}  // namespace
}  // namespace kaz_test
