// The bytes the compiled-model writer puts in a file, where the round trip through the reader cannot
// show them, and its refusals.
#include <kaz/compiler/export_compiled_model.h>

#include <fstream>

#include <kaz/compiler/compile.h>
#include <kaz/model/path.h>
#include <kaz/runtime/buffer.h>
#include "tests/compiler/compiler_fixture.h"
#include "tests/support/disk_files.h"

namespace kaz_test {
namespace {

class ExportCompiledModelTest : public CompilerTest {
  protected:
    // Compiles and writes one model; returns the written file's bytes.
    Bytes compile_and_read(int model, const std::string& name) {
        kaz_compile_start();
        kaz_compile_add_model(model);
        kaz_compile_end(1024, 0, 1);
        const rt::Buffer b = rt::buffer_load(dirs.save() + name);
        const auto span = rt::buffer_bytes(b);
        Bytes out(span.begin(), span.end());
        rt::buffer_delete(b);
        return out;
    }
    static std::uint32_t u32(const Bytes& b, std::size_t at) {
        return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t(b[at + 3]) << 24;
    }
};

TEST_F(ExportCompiledModelTest, HeaderMaterialBytesAndSections) {
    ModelFile f;
    f.materials = {FileMaterial{.name = "Basic", .type = 0}};
    f.submodels = {FileSubmodel{.vertices = triangle_bytes(1),
                                .material = "Basic",
                                .texture = "TexDefault",
                                .normalMap = "NomDefault",
                                .visible = 1}};
    f.nodeTypes = {{.name = "A"}, {.name = "B"}, {.name = "C"}};
    f.nodes = {FileNode{.type = 8, .properties = {path_property(1, std::vector<FileFrame>(5))}}};
    const int m = load(f, "Dir/Bytes.kaz");
    ModelRecord& r = record(m);
    r.material[0].reflectivity = 0.5;  // 63.5: truncated
    r.material[0].damping = 300;       // its low eight bits: 44
    r.Visible[0] = 0.7;
    const Bytes b = compile_and_read(m, "Bytes.kaz");
    ASSERT_GT(b.size(), 64u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data())), "BelunsModelFormat 3.0");
    EXPECT_EQ(u32(b, 22), 64u);
    EXPECT_EQ(u32(b, 54), 0u);
    EXPECT_EQ(b[62], 1);
    EXPECT_EQ(b[63], 1);
    EXPECT_EQ(b[64], 2);  // the texture and the normal map
    const std::size_t mat = u32(b, 26);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[mat + 1])), "Basic");
    EXPECT_EQ(b[mat + 1 + 6 + 1], 63);
    EXPECT_EQ(b[mat + 1 + 6 + 2], 44);
    const std::size_t nodes = u32(b, 34);
    EXPECT_EQ(b[nodes], 12);  // three node types: 4 x 3
    // After the table (three entries of name, empty text and float): one node, its type, frame,
    // no light (a single 0), one property: a closed path of five points.
    std::size_t at = nodes + 1 + 3 * (2 + 1 + 4);
    EXPECT_EQ(b[at], 1);
    EXPECT_EQ(b[at + 1], 8);
    at += 2 + 36;
    EXPECT_EQ(b[at], 0);
    EXPECT_EQ(b[at + 1], 1);
    EXPECT_EQ(b[at + 2], 2);
    EXPECT_EQ((Bytes{b.begin() + long(at) + 3, b.begin() + long(at) + 8}), (Bytes{1, 0, 1, 0, 5}));
    const std::size_t collision = u32(b, 38);
    EXPECT_EQ(u32(b, 42) - collision, 4u);  // no collision data: one zero word
    EXPECT_EQ(u32(b, collision), 0u);
    const std::size_t rig = u32(b, 42);
    EXPECT_EQ(b[rig], 0);
    EXPECT_EQ(b[u32(b, 50)], 0);  // the extra section
    EXPECT_EQ(u32(b, 50) + 1, b.size());
    // The visibility byte of submodel 0, after its vertices and three names.
    const std::size_t sub = u32(b, 30);
    const std::size_t names = sub + 4 + u32(b, sub);
    std::size_t p = names;
    for (int k = 0; k < 3; ++k) p += std::string(reinterpret_cast<const char*>(&b[p])).size() + 1;
    EXPECT_EQ(b[p], 1);
    EXPECT_EQ(rt::clipboard_get_text(), dirs.save() + "Bytes.kaz");
}

TEST_F(ExportCompiledModelTest, AModelWithoutSubmodelsWritesOnlyItsReflectionMaps) {
    ModelFile f;
    f.textures = {solid_texture("Env", 4, 4, {1, 2, 3, 255})};
    f.materials = {FileMaterial{.name = "S", .type = 4, .reflectionMap = "Env"}};
    const int m = load(f, "Empty.kaz");
    const Bytes b = compile_and_read(m, "Empty.kaz");
    ASSERT_GT(b.size(), 64u);
    EXPECT_EQ(b[63], 0);
    EXPECT_EQ(b[64], 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[65])), "CompiledTex0");
    const int c = kaz_model_load(dirs.save() + "Empty.kaz");
    ASSERT_NE(kaz_model_get(c), nullptr);
    EXPECT_NE(record(c).material[0].reflectionMap, -1);
    EXPECT_TRUE(rt::file_exists(pages_folder() + "CompiledTex0.png"));
}

TEST_F(ExportCompiledModelTest, SectionsOfALightedNodeOneCollisionBufferAndNoRig) {
    ModelFile f;
    f.submodels = {
        FileSubmodel{.vertices = triangle_bytes(1), .texture = "TexDefault", .normalMap = "NomDefault"}};
    f.nodes = {FileNode{.hasLight = true, .light = {1, 2, 3, 4, 5, 6, 7, 8}}};
    f.colTriangles = Bytes(48, 1);
    f.colRegions = Bytes(8, 2);
    f.animations = {FileAnimation{.name = "Idle", .keyframes = {{.time = 0.25f}, {.time = 0.75f}}}};
    const int m = load(f, "Parts.kaz");
    ModelRecord& r = record(m);
    rt::buffer_delete(r.colRegionBuffer);  // only the triangles are left
    r.colRegionBuffer = rt::Buffer{};
    const Bytes b = compile_and_read(m, "Parts.kaz");
    ASSERT_GT(b.size(), 64u);
    // Empty type table, one node of type, frame, light flag 1 and eight floats, no property, ambient.
    EXPECT_EQ(u32(b, 38) - u32(b, 34), 1u + 1 + 1 + 36 + 33 + 1 + 3);
    EXPECT_EQ(b[u32(b, 34) + 1 + 1 + 1 + 36], 1);
    EXPECT_EQ(u32(b, 42) - u32(b, 38), 4u);
    EXPECT_EQ(u32(b, u32(b, 38)), 0u);
    EXPECT_EQ(b[u32(b, 42)], 0);  // no bones
    // Without bones each keyframe is its time alone: count, "Idle", keyframe count, two floats.
    EXPECT_EQ(u32(b, 50) - u32(b, 46), 1u + 5 + 1 + 2 * 4);
}

// A NUL inside a text would end it early for the reader and shift everything after it.
TEST_F(ExportCompiledModelTest, TextsEndAtTheirFirstNul) {
    ModelFile f;
    f.materials = {FileMaterial{.name = "Basic", .type = 0}};
    f.submodels = {FileSubmodel{.vertices = triangle_bytes(1),
                                .material = "Basic",
                                .texture = "TexDefault",
                                .normalMap = "NomDefault"}};
    f.nodes = {FileNode{.properties = {text_property("ab"), number_property(2)}}};
    const int m = load(f, "Nul.kaz");
    ModelRecord& r = record(m);
    r.material[0].name = std::string("Ba\0sic", 6);
    r.nodeList[0].propertyList[1] = std::string("ab\0cd", 5);
    compile_and_read(m, "Nul.kaz");
    const int c = kaz_model_load(dirs.save() + "Nul.kaz");
    ASSERT_NE(kaz_model_get(c), nullptr);
    const ModelRecord& C = record(c);
    EXPECT_FALSE(C.damaged);
    ASSERT_EQ(C.material.size(), 1u);
    EXPECT_EQ(C.material[0].name, "Ba");
    EXPECT_EQ(kaz__submodel_material(C, 0), 0);
    ASSERT_EQ(C.nodeList.size(), 1u);
    EXPECT_EQ(C.nodeList[0].propertyList, (std::vector<NodeValue>{1.0, std::string("ab"), 0.0, 2.0}));
}

TEST_F(ExportCompiledModelTest, RefusesWhatTheFormatCannotHold) {
    EXPECT_EQ(kaz__export_compiled_model(999, "X.kaz"), -1);
    const int m = load(ModelFile{}, "Small.kaz");
    EXPECT_EQ(kaz__export_compiled_model(m, "Folder/.."), -1);
    EXPECT_EQ(kaz__export_compiled_model(m, ""), -1);
    record(m).nodeList.resize(256);
    EXPECT_EQ(kaz__export_compiled_model(m, "Small.kaz"), -1);
    EXPECT_TRUE(log.contains(rt::LogKind::debug,
                             "Failed to export KAZ model Small.kaz: too many for the format: 256 nodes"));
    EXPECT_FALSE(rt::file_exists(dirs.save() + "Small.kaz"));
}

// A model whose pages are missing would load with empty pictures: it is not written, and an older
// file of its name stays as it was.
TEST_F(ExportCompiledModelTest, WithoutItsPagesTheModelIsNotWritten) {
    ModelFile f;
    f.textures = {solid_texture("Skin", 4, 4, {9, 8, 7, 255})};
    f.submodels = {FileSubmodel{.vertices = triangle_bytes(1), .texture = "Skin", .normalMap = "NomDefault"}};
    const int m = load(f, "Paged.kaz");
    std::ofstream(dirs.save() + "Paged.kaz") << "an older model";
    std::ofstream(dirs.save() + "KAZ compiled models") << "a file where the page folder belongs";
    compile_and_read(m, "Paged.kaz");
    EXPECT_TRUE(log.contains(rt::LogKind::error,
                             "Could not save the sprite to " + dirs.save() + "KAZ compiled models\\"));
    EXPECT_TRUE(log.contains(rt::LogKind::debug, "Failed to export KAZ model Paged.kaz: its page " +
                                                     dirs.save() + "KAZ compiled models\\"));
    EXPECT_EQ(file_contents(dirs.save() + "Paged.kaz"), "an older model");
}

}  // namespace
}  // namespace kaz_test
