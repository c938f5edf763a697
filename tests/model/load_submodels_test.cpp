// The submodel section: vertex buffers, material and texture lookups, visibility, reserved lists.
#include <gtest/gtest.h>

#include <kaz/model/texture_registry.h>
#include <kaz/runtime/gpu/vertex.h>
#include "tests/model/load_test_fixture.h"

namespace {

using namespace kaz_test;
using LoadSubmodelsTest = KazTest;

// Checks how submodel records become parallel lists in the model: vertex buffers, material rows,
// texture ids and visibility, all indexed by submodel. A helper builds a record with valid vertex
// data and a material name, and the tests change the one field they are about. Materials and
// textures are linked by name while loading, so the tests also list the rows and textures to be
// found. The material list can be shorter than the others, which is why lookups go through
// kaz__submodel_material.
FileSubmodel submodel(std::string material, int triangles = 1) {
    return FileSubmodel{.vertices = triangle_bytes(triangles), .material = std::move(material)};
}

TEST_F(LoadSubmodelsTest, VertexBytesBecomeVertexBuffers) {
    ModelFile file;
    file.submodels = {submodel("", 2), submodel("", 1)};
    const ModelRecord& model = load(file);
    ASSERT_EQ(model.vBuff.size(), 2u);
    EXPECT_EQ(rt::vertex_get_number(model.vBuff[0]), 6);
    EXPECT_EQ(rt::vertex_get_number(model.vBuff[1]), 3);
    EXPECT_EQ(rt::vertex_get_format(model.vBuff[0]), KAZ_format);
    EXPECT_FALSE(rt::vertex_is_frozen(model.vBuff[0]));
    // The vertices are copied back out to compare them byte for byte. The copy belongs to the
    // test, which deletes it below.
    const rt::Buffer back = rt::buffer_create_from_vertex_buffer(model.vBuff[0], rt::buffer_fixed, 1);
    const auto bytes = rt::buffer_bytes(back);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.end()), file.submodels[0].vertices);
    rt::buffer_delete(back);
}

TEST_F(LoadSubmodelsTest, CompiledBuffersAreFrozen) {
    ModelFile file;
    file.compiledFlag = 1;
    file.submodels = {submodel("")};
    EXPECT_TRUE(rt::vertex_is_frozen(load(file).vBuff[0]));
}

TEST_F(LoadSubmodelsTest, ASizeThatIsNotWholeVerticesDropsThePartialVertex) {
    ModelFile file;
    file.submodels = {submodel("")};
    // A vertex takes 44 bytes, so 142 bytes hold three and leave 10 over. The leftover is ignored
    // and doesn't count as damage.
    file.submodels[0].vertices.resize(44 * 3 + 10);
    const ModelRecord& model = load(file);
    EXPECT_EQ(rt::vertex_get_number(model.vBuff[0]), 3);
    EXPECT_FALSE(model.damaged);
}

TEST_F(LoadSubmodelsTest, MaterialIndicesGrowOnlyToTheLastMatch) {
    struct Case {
        std::vector<std::string> names;
        std::vector<int> matInd;
    };
    // Rows A, B, C and a second C.
    const Case cases[] = {
        {{"x", "C", "y"}, {0, 2}},
        {{"x", "y"}, {}},
        {{"A", "B", "C"}, {0, 1, 2}},
        {{"C"}, {2}},  // the lower of two rows with one name
    };
    for (const Case& c : cases) {
        ModelFile file;
        file.materials = {FileMaterial{.name = "A"}, FileMaterial{.name = "B"}, FileMaterial{.name = "C"},
                          FileMaterial{.name = "C"}};
        for (const std::string& name : c.names) file.submodels.push_back(submodel(name));
        const ModelRecord& model = load(file);
        EXPECT_EQ(model.matInd, c.matInd) << c.names.size();
        for (int s = 0; s < static_cast<int>(c.names.size()); ++s) {
            const int row = kaz__submodel_material(model, s);
            // A submodel past the end of the list gives -1, so a caller has to test for that
            // before using the row.
            EXPECT_TRUE(row == -1 || row < static_cast<int>(model.material.size()));
        }
    }
}

TEST_F(LoadSubmodelsTest, MaterialOfSubmodelIsBounded) {
    ModelFile file;
    file.materials = {FileMaterial{.name = "A"}};
    // The second submodel exists but its material doesn't, so its index lies past the end of the
    // list, just as 2 does for a submodel that isn't there.
    file.submodels = {submodel("A"), submodel("none")};
    const ModelRecord& model = load(file);
    EXPECT_EQ(kaz__submodel_material(model, 0), 0);
    EXPECT_EQ(kaz__submodel_material(model, 1), -1);
    EXPECT_EQ(kaz__submodel_material(model, 2), -1);
    EXPECT_EQ(kaz__submodel_material(model, -1), -1);
}

TEST_F(LoadSubmodelsTest, TexturesAreFoundByName) {
    ModelFile file;
    file.textures = {solid_texture("Skin", 1, 1, {0, 0, 0, 255})};
    file.submodels = {submodel(""), submodel("")};
    file.submodels[0].texture = "Skin";
    file.submodels[0].normalMap = "NomDefault";
    file.submodels[1].texture = "TexDefault";
    file.submodels[1].normalMap = "Unknown";
    const ModelRecord& model = load(file);
    // Ids step by seven. The two defaults hold 0 and 7, so the first texture of a file gets 14; an
    // unknown name gives -1.
    EXPECT_EQ(model.texInd, (std::vector<int>{14, 0}));
    EXPECT_EQ(model.nomInd, (std::vector<int>{7, -1}));
}

TEST_F(LoadSubmodelsTest, CompiledNamesCarryModelAndPosition) {
    // Two submodels: record 1's texture Page and normal map Bumps are <model>Page-1 and <model>Bumps-3.
    ModelFile file;
    file.compiledFlag = 1;
    // The list holds the textures of all submodels first, then their normal maps. Submodel 1
    // therefore finds its normal map at 2 + 1 = 3, and the order of these four entries matters.
    file.textures = {FileTexture{.name = "Page"}, FileTexture{.name = "Page"}, FileTexture{.name = "Bumps"},
                     FileTexture{.name = "Bumps"}};
    file.submodels = {submodel(""), submodel("")};
    for (FileSubmodel& s : file.submodels) {
        s.texture = "Page";
        s.normalMap = "Bumps";
    }
    const ModelRecord& model = load(file, "Dragon.kaz");
    EXPECT_EQ(model.texInd[1], kaz_texture_get_index("Dragon.kazPage-1"));
    EXPECT_EQ(model.nomInd[1], kaz_texture_get_index("Dragon.kazBumps-3"));
    EXPECT_EQ(model.texInd, (std::vector<int>{14, 21}));
    EXPECT_EQ(model.nomInd, (std::vector<int>{28, 35}));
}

TEST_F(LoadSubmodelsTest, VisibilityIsTheByte) {
    ModelFile file;
    for (int visible : {0, 1, 255}) {
        file.submodels.push_back(submodel(""));
        file.submodels.back().visible = visible;
    }
    EXPECT_EQ(load(file).Visible, (std::vector<double>{0, 1, 255}));
}

TEST_F(LoadSubmodelsTest, ReservedListsAreSteppedOver) {
    ModelFile file;
    file.materials = {FileMaterial{.name = "Second"}};
    file.submodels = {submodel(""), submodel("Second")};
    // Lists of uneven length sit between the two submodels. The second one's material and vertex
    // count come out right only if each list is skipped by its own length.
    file.submodels[0].reservedGroups = {{1, 2, 3}, {4}};
    file.submodels[0].reservedValues = {5, 6, 7, 8, 9};
    const WrittenFile written = write_model_file(file);
    const ModelRecord& model = load_bytes(written.bytes);
    // The first submodel has no match; its 0 is the filler put in when the second stored row 0.
    EXPECT_EQ(model.matInd, (std::vector<int>{0, 0}));
    EXPECT_EQ(rt::vertex_get_number(model.vBuff[1]), 3);
    EXPECT_FALSE(model.damaged);
}

TEST_F(LoadSubmodelsTest, EachLoadMakesItsOwnBuffers) {
    ModelFile file;
    file.submodels = {submodel(""), submodel("")};
    const int before = rt::vertex_buffer_live_count();
    load(file);
    load(file);
    // Two loads of two submodels make four buffers: loading the same name again doesn't reuse the
    // earlier ones.
    EXPECT_EQ(rt::vertex_buffer_live_count(), before + 4);
}

}  // namespace
