// Finding the file, the header, the record and the messages of a load.
#include <gtest/gtest.h>

#include <kaz/model/destroy.h>
#include <kaz/model/draw.h>
#include <kaz/model/texture_registry.h>
#include <kaz/runtime/gpu/vertex.h>
#include "tests/model/load_test_fixture.h"

namespace {

using namespace kaz_test;
using LoadFrameTest = KazTest;

// A missing file is the one refusal in these tests that hands out no id: the load returns -1 and
// the model list stays empty. A file that is found but has a refused magic gets a registered
// record instead.
TEST_F(LoadFrameTest, AMissingFileGivesMinusOneAndRegistersNothing) {
    EXPECT_EQ(kaz_model_load("Folder/Nothing.kaz"), -1);
    EXPECT_EQ(log.count(rt::LogKind::debug, "Attempting to load KAZ model Nothing.kaz"), 1);
    // The failed load also has a side effect outside the model lists: it leaves the save
    // directory's path on the clipboard.
    EXPECT_EQ(rt::clipboard_get_text(), dirs.save());
    EXPECT_TRUE(KAZ_modelList.empty());
    // The two entries are the default textures, so a size of 2 means the load added none.
    EXPECT_EQ(KAZ_textureList.size(), 2u);
}

TEST_F(LoadFrameTest, AnEmptyModelHasEveryStructureEmpty) {
    const ModelRecord& model = load(ModelFile{});
    EXPECT_TRUE(model.loaded);
    EXPECT_FALSE(model.damaged);
    EXPECT_EQ(model.name, "Model.kaz");
    EXPECT_TRUE(model.material.empty());
    EXPECT_TRUE(model.vBuff.empty() && model.Visible.empty() && model.matInd.empty() &&
                model.texInd.empty() && model.nomInd.empty());
    EXPECT_TRUE(model.nodeTypeNames.empty() && model.nodeTypeNumbers.empty() && model.nodeList.empty());
    EXPECT_TRUE(model.lightIndexList.empty() && model.animationList.empty() && model.bindPose.empty());
    EXPECT_FALSE(model.colTriBuffer.valid());
    EXPECT_FALSE(model.colRegionBuffer.valid());
    EXPECT_FALSE(model.colTriGrid || model.colRegionList);
    EXPECT_EQ(model.compiledFlag, 0.0);
    EXPECT_EQ(KAZ_modelList, (std::vector<int>{lastId}));
    EXPECT_EQ(log.count(rt::LogKind::debug, "Successfully loaded KAZ model Model.kaz"), 1);
    // Zero counts in every section must not make the reader step past the end of the file's
    // buffer, which would show up in the error log.
    EXPECT_FALSE(log.contains(rt::LogKind::error, "outside the buffer"));
}

TEST_F(LoadFrameTest, BothMagicsLoadAlike) {
    ModelFile file = full_model_file();
    // This reference is still read after the second load, so records must keep their address when
    // another model is registered.
    const ModelRecord& three = load(file, "Three.kaz");
    file.magic = "BelunsModelFormat 4.0";
    const ModelRecord& four = load(file, "Four.kaz");
    EXPECT_TRUE(four.loaded);
    EXPECT_FALSE(four.damaged);
    EXPECT_EQ(four.material.size(), three.material.size());
    EXPECT_EQ(four.nodeList.size(), three.nodeList.size());
    EXPECT_EQ(four.animationList.size(), three.animationList.size());
    EXPECT_EQ(log.count(rt::LogKind::debug, "Successfully loaded KAZ model Four.kaz"), 1);
}

// The refusal happens before anything is built: the id is valid and listed, but the record stays
// blank. It is reported by one message, with neither the success nor the failure debug line.
TEST_F(LoadFrameTest, ARefusedMagicGivesAnEmptyRegisteredRecord) {
    // The magic is compared whole and by case: "BelunsModelFormat 3.01" begins with the text
    // "BelunsModelFormat 3.0", so a prefix test would let it through.
    for (const char* magic :
         {"BelunsModelFormat 2.0", "belunsmodelformat 3.0", "BelunsModelFormat 3.01", ""}) {
        // Without this, the message count below would be 2 on the second pass instead of 1.
        log.clear();
        ModelFile file = full_model_file();
        file.magic = magic;
        // Taken afresh on each pass, so that the later comparison shows this load alone left no
        // vertex buffer behind.
        const int vertexBuffers = rt::vertex_buffer_live_count();
        const ModelRecord& model = load(file);
        EXPECT_FALSE(model.loaded) << magic;
        EXPECT_TRUE(model.name.empty() && model.vBuff.empty() && model.nodeList.empty()) << magic;
        EXPECT_EQ(rt::vertex_buffer_live_count(), vertexBuffers);
        // Records of earlier passes are not destroyed, so the list grows and only its last entry
        // belongs to this load.
        EXPECT_EQ(KAZ_modelList.back(), lastId);
        EXPECT_EQ(log.count(rt::LogKind::message,
                            "This model was made with an unsupported version of the KAZ format."),
                  1);
        EXPECT_FALSE(log.contains(rt::LogKind::debug, "Successfully loaded")) << magic;
        EXPECT_FALSE(log.contains(rt::LogKind::debug, "Failed to load")) << magic;
    }
    EXPECT_EQ(KAZ_textureList.size(), 2u);
}

TEST_F(LoadFrameTest, ARefusedRecordCanBeDrawnAndDestroyed) {
    ModelFile file = full_model_file();
    file.magic = "KAZ";
    load(file);
    // Has no expectation of its own: the draw passes by coping with a record whose arrays are all
    // empty.
    kaz_model_draw(lastId);
    EXPECT_EQ(kaz_model_destroy(lastId), 0);
    EXPECT_EQ(kaz_model_get(lastId), nullptr);
    EXPECT_TRUE(KAZ_modelList.empty());
}

// Both files have the same name and differ only in their material, so the material name tells
// which one was read.
TEST_F(LoadFrameTest, TheSaveAreaCopyShadowsTheGivenPath) {
    ModelFile inSave;
    inSave.materials = {FileMaterial{.name = "FromSave"}};
    write_compiled(write_model_file(inSave).bytes, "Level.kaz");
    ModelFile given;
    given.materials = {FileMaterial{.name = "FromPath"}};
    write_file(write_model_file(given).bytes, "Level.kaz");

    const ModelRecord& model = *kaz_model_get(kaz_model_load("Level.kaz"));
    ASSERT_EQ(model.material.size(), 1u);
    EXPECT_EQ(model.material[0].name, "FromSave");
    EXPECT_EQ(model.name, "Level.kaz");
}

TEST_F(LoadFrameTest, TheModelNameIsTheFileNameWithoutFolders) {
    rt::directory_create(dirs.working() + "Demo 4");
    write_file(write_model_file(ModelFile{}).bytes, "Demo 4/Dragon.kaz");
    // Written with a forward slash but loaded with a backslash: the loader has to accept the
    // backslash both to find the file and to cut the folder from the name.
    const int id = kaz_model_load("Demo 4\\Dragon.kaz");
    EXPECT_EQ(kaz_model_get(id)->name, "Dragon.kaz");
    EXPECT_EQ(log.count(rt::LogKind::debug, "Attempting to load KAZ model Dragon.kaz"), 1);
    EXPECT_EQ(log.count(rt::LogKind::debug, "Successfully loaded KAZ model Dragon.kaz"), 1);
}

TEST_F(LoadFrameTest, TwoLoadsShareRegistryTexturesOnly) {
    const ModelFile file = full_model_file();
    const ModelRecord& first = load(file);
    // Each load overwrites lastId, so the first id has to be saved before the second call.
    const int firstId = lastId;
    const ModelRecord& second = load(file);
    EXPECT_NE(firstId, lastId);
    EXPECT_EQ(KAZ_modelList, (std::vector<int>{firstId, lastId}));
    EXPECT_EQ(first.texInd, second.texInd);
    EXPECT_NE(first.vBuff[0], second.vBuff[0]);
    EXPECT_NE(first.colTriBuffer, second.colTriBuffer);
    // std::get throws if property 5 of the first node is not a path, so this relies on the node
    // layout of full_model_file. Differing ids mean each record made its own path.
    const PathId firstPath = std::get<PathId>(first.nodeList[0].propertyList[5]);
    const PathId secondPath = std::get<PathId>(second.nodeList[0].propertyList[5]);
    EXPECT_NE(firstPath, secondPath);
    EXPECT_EQ(KAZ_textureList.size(), 4u);  // the defaults and the file's two
}

TEST_F(LoadFrameTest, SectionsAreReadFromTheirOffsetsInAnyOrder) {
    // Move the material section to the end of the file; the reader follows the offset table.
    ModelFile file;
    file.materials = {FileMaterial{.name = "Moved", .type = 1}};
    WrittenFile written = write_model_file(file);
    const std::uint32_t from = written.offset(FileSection::materials);
    const std::uint32_t to = written.offset(FileSection::submodels);
    // The slice ends where the submodels begin, so it holds the whole section only while the
    // writer puts submodels right after materials. It is copied out before its first byte is
    // zeroed below, and so keeps its real count.
    Bytes section(written.bytes.begin() + from, written.bytes.begin() + to);
    // Entry 1 of the offset table, at byte 26, gets the file's size as its new value. This must
    // come before the insert, because the old size is exactly where the appended section will
    // start.
    poke_u32(written.bytes, 22 + 4 * 1, static_cast<std::uint32_t>(written.bytes.size()));
    written.bytes.insert(written.bytes.end(), section.begin(), section.end());
    // A reader that ignored the table would find a count of zero here and fail the size check
    // below.
    poke_u8(written.bytes, from, 0);  // what stands at the old place is not a material count

    const ModelRecord& model = load_bytes(written.bytes);
    ASSERT_EQ(model.material.size(), 1u);
    EXPECT_EQ(model.material[0].name, "Moved");
}

}  // namespace
