// Destroying models: every resource a load made is released, textures stay registered.
#include <kaz/model/destroy.h>

#include <gtest/gtest.h>

#include <kaz/model/globals.h>
#include <kaz/model/init.h>
#include <kaz/model/model_load.h>
#include <kaz/model/model_record.h>
#include <kaz/model/path.h>
#include <kaz/model/texture_registry.h>
#include <kaz/runtime/buffer.h>
#include <kaz/runtime/gpu/headless.h>
#include <kaz/runtime/gpu/texture.h>
#include <kaz/runtime/gpu/vertex.h>
#include <kaz/runtime/report.h>
#include "tests/support/temp_dirs.h"
#include "tools/model_writer/model_file_writer.h"

namespace kaz_test {
using namespace kaz_writer;
namespace {

// The platform's live resources and the toolkit's live records.
struct LiveCounts {
    // The member initializers run whenever a LiveCounts is created, so declaring one takes a
    // snapshot at that point. Where the declaration stands in a test therefore decides what is
    // compared.
    int vertexBuffers = rt::vertex_buffer_live_count();
    int buffers = rt::buffer_live_count();
    int sprites = rt::sprite_live_count();
    int models = kaz__model_live_count();
    friend bool operator==(const LiveCounts&, const LiveCounts&) = default;
};

// Lets GoogleTest print the four counts when a comparison of two snapshots fails, which shows the
// kind of resource that leaked.
std::ostream& operator<<(std::ostream& out, const LiveCounts& c) {
    return out << "vertex buffers " << c.vertexBuffers << ", buffers " << c.buffers << ", sprites "
               << c.sprites << ", models " << c.models;
}

// A model with a bit of everything: two embedded textures, three submodels, a node with a light and
// two path properties, collision data, two bones and three animations.
ModelFile rich_model() {
    // Names tie the parts together: submodels refer to "Plain", "Shiny" and "Skin", and "Shiny"
    // refers to "Env". The tests rely on the amounts here (two textures, three submodels, two path
    // properties, three animations), so a change must be carried over to their expectations.
    ModelFile f;
    f.textures = {solid_texture("Skin", 4, 4, {255, 0, 0, 255}),
                  solid_texture("Env", 2, 2, {0, 0, 255, 255})};
    f.materials = {{.name = "Plain", .type = 0}, {.name = "Shiny", .type = 5, .reflectionMap = "Env"}};
    for (int i = 0; i < 3; ++i) {
        f.submodels.push_back({.vertices = triangle_bytes(2),
                               .material = i == 1 ? "Shiny" : "Plain",
                               .texture = "Skin",
                               .normalMap = "NomDefault"});
    }
    f.nodeTypes = {{.name = "Spot"}};
    FileNode node;
    node.hasLight = true;
    node.light = {1, 2, 3, 10, 1, 1, 1, 1};
    // The path properties sit between a number and a text, so a search for paths has to go by the
    // type of the value, not by its position.
    node.properties = {number_property(4), path_property(0, {FileFrame{}, FileFrame{.position = {1, 0, 0}}}),
                       text_property("x"), path_property(1, {FileFrame{}})};
    f.nodes = {node, FileNode{}};
    // Two triangles of 48 bytes each; zeros will do because the tests look at who releases the
    // data, not at its geometry.
    f.colTriangles = Bytes(48 * 2, 0);
    f.colRegions = Bytes(64, 0);
    f.bones = {FileBone{}, FileBone{.parent = 0}};
    for (const char* name : {"Walk", "Run", "Idle"}) {
        // Every keyframe holds one entry of eight numbers per bone, here the identity dual
        // quaternion (0, 0, 0, 1, 0, 0, 0, 0) twice for the two bones.
        f.animations.push_back(
            {.name = name,
             .keyframes = {{.time = 0, .bones = {{0, 0, 0, 1, 0, 0, 0, 0}, {0, 0, 0, 1, 0, 0, 0, 0}}},
                           {.time = 1, .bones = {{0, 0, 0, 1, 0, 0, 0, 0}, {0, 0, 0, 1, 0, 0, 0, 0}}}}});
    }
    return f;
}

class DestroyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without a
        // device.
        ASSERT_TRUE(rt::gpu_headless_for_test());
        kaz_init();
    }
    int load(const ModelFile& file, const std::string& name) {
        const std::string path = dirs_.working() + name;
        // EXPECT rather than ASSERT, because the ASSERT macros return without a value and can't be
        // used in a function that returns int.
        EXPECT_TRUE(save_bytes(write_model_file(file).bytes, path));
        return kaz_model_load(path);
    }
    // As a member it is constructed before SetUp runs, so the directories are in place by the time
    // kaz_init is called.
    TempDirs dirs_;
};

TEST_F(DestroyTest, ReleasesEverythingTheLoadMade) {
    // Taken after kaz_init, so whatever the toolkit itself created is part of the baseline and
    // cancels out.
    const LiveCounts before;
    const int model = load(rich_model(), "Rich.kaz");
    // Stops the test before the next line dereferences the record of a model that doesn't exist.
    ASSERT_NE(model, -1);
    const ModelRecord& record = *kaz_model_get(model);
    ASSERT_EQ(record.vBuff.size(), 3u);
    ASSERT_TRUE(record.colTriBuffer.valid());
    ASSERT_EQ(record.animationList.size(), 3u);
    // The path ids are copied out while the record is alive. After the destroy the record is gone
    // and `record` must not be used, but the ids can still be looked up to see that their entries
    // went too.
    std::vector<int> paths;
    for (const NodeEntry& node : record.nodeList) {
        for (const NodeValue& value : node.propertyList) {
            if (const PathId* p = std::get_if<PathId>(&value)) paths.push_back(p->id);
        }
    }
    ASSERT_EQ(paths.size(), 2u);
    // The model's node carries a light; destroying the model must leave the global light list as
    // it stands here.
    const std::vector<double> lightsBefore = KAZ_lights;

    rt::LogCapture log;
    EXPECT_EQ(kaz_model_destroy(model), 0);
    EXPECT_EQ(log.count(rt::LogKind::debug, "Destroying KAZ model Rich.kaz"), 1);
    for (const int p : paths) EXPECT_EQ(kaz__path_entry(p), nullptr) << p;
    EXPECT_EQ(kaz_model_get(model), nullptr);
    EXPECT_TRUE(KAZ_modelList.empty());
    EXPECT_EQ(KAZ_lights, lightsBefore);

    // The textures stay registered with their sprites until no model uses them.
    const int skin = kaz_texture_get_index("Skin");
    ASSERT_NE(skin, -1);
    EXPECT_TRUE(rt::sprite_exists(kaz__texture_entry(skin)->sprite));
    LiveCounts afterDestroy;
    EXPECT_EQ(afterDestroy.vertexBuffers, before.vertexBuffers);
    EXPECT_EQ(afterDestroy.buffers, before.buffers);
    EXPECT_EQ(afterDestroy.models, before.models);
    // The two are "Skin" and "Env". "Skin" is used by three submodels but counts once, as they
    // share one sprite.
    EXPECT_EQ(afterDestroy.sprites, before.sprites + 2);

    kaz_texture_delete_unused();
    EXPECT_EQ(LiveCounts{}, before);
}

// The opposite of the rich model: optional parts are empty and the textures are the toolkit's
// defaults. No sprite is added, so the counts match without a call to kaz_texture_delete_unused.
TEST_F(DestroyTest, ModelWithoutBonesCollisionOrAnimations) {
    const LiveCounts before;
    ModelFile f;
    f.materials = {{.name = "Plain"}};
    f.submodels = {{.vertices = triangle_bytes(1),
                    .material = "Plain",
                    .texture = "TexDefault",
                    .normalMap = "NomDefault"}};
    const int model = load(f, "Bare.kaz");
    ASSERT_NE(model, -1);
    kaz_model_destroy(model);
    EXPECT_EQ(LiveCounts{}, before);
}

TEST_F(DestroyTest, CollisionDataUnpackedIsReleasedToo) {
    const LiveCounts before;
    const int model = load(rich_model(), "Rich.kaz");
    ModelRecord& record = *kaz_model_get(model);
    // Filled by hand so that the destroy meets a record with unpacked collision data beside what
    // the load made: two triangles of 12 numbers and one list of 16.
    record.colTriGrid = std::make_shared<const std::vector<std::array<double, 12>>>(2);
    record.colRegionList = std::make_shared<const std::vector<double>>(16, 0.0);
    kaz_model_destroy(model);
    kaz_texture_delete_unused();
    EXPECT_EQ(LiveCounts{}, before);
}

TEST_F(DestroyTest, FirstOfTwoLeavesTheSecondAtPositionZero) {
    const int first = load(rich_model(), "A.kaz");
    const int second = load(rich_model(), "B.kaz");
    kaz_model_destroy(first);
    // Ids are not positions: the second model keeps its id while its place in the list moves from
    // 1 to 0.
    EXPECT_EQ(KAZ_modelList, std::vector<int>{second});
    // The shared texture is still in use by the second model.
    kaz_texture_delete_unused();
    EXPECT_TRUE(rt::sprite_exists(kaz__texture_entry(kaz_texture_get_index("Skin"))->sprite));
    kaz_model_destroy(second);
}

TEST_F(DestroyTest, RefusedFileRecordOnlyLeavesTheList) {
    ModelFile f;
    f.magic = "BelunsModelFormat 9.9";
    const int model = load(f, "Old.kaz");
    // A file with an unknown format string still yields an id and a listed record, so the caller
    // has something to destroy.
    ASSERT_NE(model, -1);
    // Taken after the load, unlike in the other tests, because the record itself is what should
    // disappear: one model fewer, with buffers unchanged.
    const LiveCounts before;
    kaz_model_destroy(model);
    EXPECT_TRUE(KAZ_modelList.empty());
    LiveCounts after;
    EXPECT_EQ(after.models, before.models - 1);
    EXPECT_EQ(after.vertexBuffers, before.vertexBuffers);
    EXPECT_EQ(after.buffers, before.buffers);
}

TEST_F(DestroyTest, UnknownOrDestroyedIdsDoNothing) {
    const int model = load(rich_model(), "Rich.kaz");
    kaz_model_destroy(model);
    const LiveCounts before;
    rt::LogCapture log;
    // Covers an id that was valid once, the value a failed load returns and one never given out.
    // The empty log shows that the "Destroying" message is not written for them.
    for (const int id : {model, -1, 99999}) EXPECT_EQ(kaz_model_destroy(id), 0);
    EXPECT_EQ(LiveCounts{}, before);
    EXPECT_TRUE(log.entries().empty());
}

}  // namespace
}  // namespace kaz_test
