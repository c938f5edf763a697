/*
 * Gives triangles to the collision data builder and checks the two blocks it returns, the triangle
 * records and the region tree. The layout is read through an optimized model, which exposes both
 * as lists of numbers; other tests cast rays at a model made from the data. Input the builder
 * can't use is covered too: degenerate triangles are reported but keep their place, while bad
 * parameters give an error and no data. The last test sends the blocks through a model file and
 * compares casts on the loaded model with casts on one built directly.
 */
#include <kaz/collision/region_tree_builder.h>

#include <gtest/gtest.h>

#include <cmath>

#include <kaz/collision/cast_ray.h>
#include <kaz/model/model_load.h>
#include <kaz/model/model_record.h>
#include <kaz/runtime/report.h>
#include "tests/collision/collision_fixture.h"
#include "tests/support/temp_dirs.h"
#include "tools/model_writer/model_file_writer.h"

namespace kaz_test {
using namespace kaz_writer;
namespace {

TEST(RegionTreeBuilderTest, HeaderAndTableLayout) {
    const std::vector<Triangle9> tris = {{0, 0, 0, 10, 0, 0, 0, 10, 0}, {0, 0, 5, 10, 0, 5, 0, 10, 5}};
    RegionTreeParams params;
    params.maxDepth = 2;
    // With 0 triangles allowed in a leaf, the root has to split even for two triangles.
    params.maxTrianglesPerLeaf = 0;
    params.origin = {-1, -2, -3};
    params.edge = 16;
    const CollisionData data = kaz_build_collision_data(tris, params);
    ASSERT_TRUE(data.error.empty()) << data.error;
    EXPECT_EQ(data.triangles.size(), 2u * 48u);
    const CollisionModel model(data);
    model.optimize();
    const std::vector<double>& v = *model.record().colRegionList;
    EXPECT_EQ(v[1], -1);
    EXPECT_EQ(v[2], -2);
    EXPECT_EQ(v[3], -3);
    EXPECT_EQ(v[4], 16);
    EXPECT_EQ(v[7], 2);
    // 8 is the index just past the header, where the root's block starts; a root leaf would give a
    // negative value.
    EXPECT_EQ(v[0], 8) << "the root is split";
    const auto& grid = *model.record().colTriGrid;
    // The second triangle lies at z = 5 and the origin at -3, so its stored z is 5 + 3 = 8.
    EXPECT_EQ(grid[1][2], 8) << "vertices are stored relative to the origin";
    EXPECT_EQ(grid[0][11], 1) << "unit normal along (B - A) x (C - A)";
}

TEST(RegionTreeBuilderTest, DegenerateTrianglesKeepTheirNumberButNoLeaf) {
    const double nan = std::nan("");
    // After one good triangle come a single point, three points on one line and one with a
    // coordinate that is not a number.
    const std::vector<Triangle9> tris = {{0, 0, 0, 10, 0, 0, 0, 10, 0},
                                         {1, 1, 1, 1, 1, 1, 1, 1, 1},
                                         {0, 0, 0, 1, 1, 1, 2, 2, 2},
                                         {nan, 0, 0, 1, 0, 0, 0, 1, 0}};
    const CollisionData data = kaz_build_collision_data(tris);
    ASSERT_TRUE(data.error.empty()) << data.error;
    EXPECT_EQ(data.degenerate, (std::vector<int>{1, 2, 3}));
    // All four keep a 48-byte record, so a triangle's number remains its place in the input.
    EXPECT_EQ(data.triangles.size(), 4u * 48u);
    const CollisionModel model(data);
    const kaz::RealArray r = kaz_collision_cast_ray(model.id(), 2, 2, 5, 2, 2, -5);
    EXPECT_NEAR(r[2], 0, 1e-6);
}

TEST(RegionTreeBuilderTest, BadParametersNameTheCulprit) {
    const std::vector<Triangle9> tris = {{0, 0, 0, 10, 0, 0, 0, 10, 0}};
    struct Case {
        RegionTreeParams params;
        const char* word;
    };
    // Each set has one bad value and defaults elsewhere, so the word found in the error belongs to
    // that value.
    RegionTreeParams deep, padding, edge;
    deep.maxDepth = 21;
    padding.padding = -1;
    edge.edge = 0;
    for (const Case& c : {Case{deep, "maxDepth"}, Case{padding, "padding"}, Case{edge, "edge"}}) {
        const CollisionData data = kaz_build_collision_data(tris, c.params);
        EXPECT_NE(data.error.find(c.word), std::string::npos) << data.error;
        EXPECT_TRUE(data.triangles.empty() && data.regions.empty());
    }
}

TEST(RegionTreeBuilderTest, NoTrianglesGiveAnEmptyRootLeaf) {
    const CollisionData data = kaz_build_collision_data({});
    ASSERT_TRUE(data.error.empty());
    const CollisionModel model(data);
    // With nothing to hit, the cast returns the segment's end (0, 0, -1), followed by 0, 0, 1.
    EXPECT_EQ(kaz_collision_cast_ray(model.id(), 0, 0, 1, 0, 0, -1), (kaz::RealArray{0, 0, -1, 0, 0, 1}));
}

// The blocks the builder makes go through the model file and its reader unchanged.
TEST(RegionTreeBuilderTest, CollisionSectionLoadsThroughTheModelReader) {
    const TempDirs dirs;
    const std::vector<Triangle9> level = test_level(2, 8, 80);
    RegionTreeParams params;
    params.maxDepth = 3;
    params.maxTrianglesPerLeaf = 4;
    const CollisionData data = kaz_build_collision_data(level, params);
    ModelFile file;
    file.colTriangles = data.triangles;
    file.colRegions = data.regions;
    const std::string path = dirs.working() + "Level.kaz";
    ASSERT_TRUE(save_bytes(write_model_file(file).bytes, path));
    rt::LogCapture log;
    const int loaded = kaz_model_load(path);
    ASSERT_NE(kaz_model_get(loaded), nullptr);
    const CollisionModel built(data);
    for (const std::array<double, 6> s :
         {std::array<double, 6>{20, 20, 40, 25, 30, -10}, std::array<double, 6>{5, 70, 10, 70, 5, 2}}) {
        // Compared exactly, with no tolerance, because both models start from the same bytes.
        EXPECT_EQ(kaz_collision_cast_ray(loaded, s[0], s[1], s[2], s[3], s[4], s[5]),
                  kaz_collision_cast_ray(built.id(), s[0], s[1], s[2], s[3], s[4], s[5]));
    }
    // The test reaches the loaded buffers through the record, so it deletes them before the model
    // is unregistered.
    ModelRecord& r = *kaz_model_get(loaded);
    rt::buffer_delete(r.colTriBuffer);
    rt::buffer_delete(r.colRegionBuffer);
    kaz__model_unregister(loaded);
}

}  // namespace
}  // namespace kaz_test
