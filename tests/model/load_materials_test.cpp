// The material section: the scaled-byte columns of each material type.
#include <gtest/gtest.h>

#include <kaz/model/texture_registry.h>
#include "tests/model/load_test_fixture.h"

namespace {

using namespace kaz_test;
using LoadMaterialsTest = KazTest;

TEST_F(LoadMaterialsTest, NoMaterialsLeaveAnEmptyTable) {
    EXPECT_TRUE(load(ModelFile{}).material.empty());
}

// The types carry different fields after the shared leading ones, so each row also tests that the
// reader consumed the right number of bytes for the row before it.
TEST_F(LoadMaterialsTest, LeadingColumnsOfEveryType) {
    ModelFile file;
    for (int type : {0, 1, 2, 3, 4, 5, 9}) {
        file.materials.push_back(FileMaterial{.name = "M" + std::to_string(type),
                                              .type = type,
                                              .reflectivity = 127,
                                              .damping = 200,
                                              .celSteps = 3,
                                              .rimPower = 4,
                                              .rimFactor = 254});
    }
    // Sits behind the unknown type 9: if the reader took any extra fields for that type, this name
    // and damping would come out wrong.
    file.materials.push_back(FileMaterial{.name = "After", .type = 1, .damping = 42});
    const ModelRecord& model = load(file);
    ASSERT_EQ(model.material.size(), 8u);
    // Stops at 7 to leave out the "After" row, which has its own values.
    for (std::size_t i = 0; i < 7; ++i) {
        const MaterialRow& row = model.material[i];
        // Reflectivity and rim factor are scaled by 127, so byte 127 gives 1.0 and byte 254 gives
        // 2.0. Damping, cel steps and rim power are stored as read.
        EXPECT_EQ(row.reflectivity, 1.0) << row.name;
        EXPECT_EQ(row.damping, 200.0) << row.name;
        EXPECT_EQ(row.celSteps, 3.0) << row.name;
        EXPECT_EQ(row.rimPower, 4.0) << row.name;
        EXPECT_EQ(row.rimFactor, 2.0) << row.name;
    }
    EXPECT_EQ(model.material[6].type, 9.0)
        << "an unknown type is stored as read, with the leading fields only";
    EXPECT_EQ(model.material[7].name, "After");
    EXPECT_EQ(model.material[7].damping, 42.0);
}

TEST_F(LoadMaterialsTest, TypesZeroAndOneKeepTheOtherColumnsAtTheirDefaults) {
    ModelFile file;
    file.materials = {FileMaterial{.name = "A", .type = 0}, FileMaterial{.name = "B", .type = 1}};
    // The loop walks a member of what load returns, so load has to return a reference to the kept
    // record; a temporary could be gone before the first pass.
    for (const MaterialRow& row : load(file).material) {
        EXPECT_EQ(row.normalMapFactor, 0.0);
        EXPECT_EQ(row.minSamples + row.maxSamples + row.heightMapScale + row.outlineThickness, 0.0);
        EXPECT_EQ(row.outlineColour, (std::array<double, 3>{0, 0, 0}));
        // No map is -1 and not 0, since texture indices start at 0.
        EXPECT_EQ(row.reflectionMap, -1);
        EXPECT_EQ(row.reflectionFactor, 0.0);
    }
}

// The factor is byte / 127 - 1, which puts zero at byte 127. The top is not clamped: 255 / 127 - 1
// is 128/127, a little over 1.
TEST_F(LoadMaterialsTest, NormalMapFactorScale) {
    struct Case {
        std::uint8_t byte;
        double factor;
    };
    for (const Case c : {Case{127, 0.0}, Case{0, -1.0}, Case{255, 128.0 / 127.0}}) {
        ModelFile file;
        file.materials = {FileMaterial{.name = "F", .type = 2, .normalMapFactor = c.byte}};
        EXPECT_DOUBLE_EQ(load(file).material[0].normalMapFactor, c.factor) << int(c.byte);
    }
}

TEST_F(LoadMaterialsTest, FragmentShadingColumns) {
    ModelFile file;
    file.materials = {FileMaterial{.name = "F",
                                   .type = 2,
                                   .normalMapFactor = 254,
                                   .minSamples = 8,
                                   .maxSamples = 32,
                                   .heightMapScale = 51}};
    const MaterialRow& row = load(file).material[0];
    EXPECT_DOUBLE_EQ(row.normalMapFactor, 254.0 / 127 - 1);
    EXPECT_EQ(row.minSamples, 8.0);
    EXPECT_EQ(row.maxSamples, 32.0);
    // Height scale is a fraction of 255: 51 / 255 = 0.2.
    EXPECT_DOUBLE_EQ(row.heightMapScale, 0.2);
    // Type 2 has no reflection group, so the map keeps its default.
    EXPECT_EQ(row.reflectionMap, -1);
}

TEST_F(LoadMaterialsTest, OutlineColumns) {
    ModelFile file;
    file.materials = {
        FileMaterial{.name = "O", .type = 3, .outlineThickness = 25, .outlineColour = {255, 51, 0}}};
    const MaterialRow& row = load(file).material[0];
    // Byte 25 stands for a thickness of 1, unlike the colour channels, which are fractions of 255.
    EXPECT_EQ(row.outlineThickness, 1.0);
    // This compares doubles exactly, so 51 has to be divided by 255; multiplying by a rounded
    // 1/255 could miss 0.2 in the last bit.
    EXPECT_EQ(row.outlineColour, (std::array<double, 3>{1.0, 0.2, 0.0}));
    EXPECT_EQ(row.normalMapFactor, 0.0);
}

// Type 5 carries the fragment shading fields of type 2 followed by the reflection fields of type
// 4. The second row comes out right only if both groups were read to their full length.
TEST_F(LoadMaterialsTest, TypeFiveReadsBothGroupsInOrder) {
    ModelFile file;
    file.textures = {solid_texture("Env", 1, 1, {0, 0, 0, 255})};
    file.materials = {
        FileMaterial{.name = "R",
                     .type = 5,
                     .normalMapFactor = 127,
                     .minSamples = 2,
                     .maxSamples = 3,
                     .heightMapScale = 255,
                     .reflectionMap = "Env",
                     .reflectionFactor = 51},
        FileMaterial{.name = "Next", .type = 4, .reflectionMap = "NomDefault", .reflectionFactor = 255}};
    const ModelRecord& model = load(file);
    const MaterialRow& row = model.material[0];
    EXPECT_EQ(row.normalMapFactor, 0.0);
    EXPECT_EQ(row.minSamples, 2.0);
    EXPECT_EQ(row.maxSamples, 3.0);
    EXPECT_EQ(row.heightMapScale, 1.0);
    // Texture indices go up in steps of 7. The two defaults come first, so the file's first
    // texture lands at 14.
    EXPECT_EQ(row.reflectionMap, 14);
    EXPECT_DOUBLE_EQ(row.reflectionFactor, 0.2);
    EXPECT_EQ(model.material[1].name, "Next");
    // NomDefault is not in the file: a map name can also resolve to a default texture, here the
    // second one, at index 7.
    EXPECT_EQ(model.material[1].reflectionMap, 7);
    EXPECT_EQ(model.material[1].reflectionFactor, 1.0);
}

// A name that finds no texture does not stop the load; the row is kept and only its map is marked
// absent.
TEST_F(LoadMaterialsTest, AnUnregisteredReflectionMapIsMinusOne) {
    ModelFile file;
    file.materials = {FileMaterial{.name = "S", .type = 4, .reflectionMap = "Nowhere"}};
    EXPECT_EQ(load(file).material[0].reflectionMap, -1);
}

TEST_F(LoadMaterialsTest, CompiledReflectionMapsAreLookedUpByRowAndSubmodelCount) {
    // Three submodels: row 1's map named Env is looked up as <model>Env-7.
    ModelFile file;
    file.compiledFlag = 1;
    // Only the texture at position 7 is called Env, so the lookup succeeds only with the suffix
    // -7.
    for (int i = 0; i < 8; ++i) file.textures.push_back(FileTexture{.name = i == 7 ? "Env" : "Other"});
    file.materials = {FileMaterial{.name = "A", .type = 0},
                      FileMaterial{.name = "B", .type = 4, .reflectionMap = "Env"}};
    // The submodels can stay blank, as only their number matters to the suffix.
    file.submodels.resize(3);
    const ModelRecord& model = load(file, "Dragon.kaz");
    EXPECT_EQ(model.material[1].reflectionMap, kaz_texture_get_index("Dragon.kazEnv-7"));
    // Pins the number as well, since the line above would also pass if both lookups had failed
    // alike. Position 7 in the file, after the defaults, gives 14 + 7 * 7 = 63.
    EXPECT_EQ(model.material[1].reflectionMap, 14 + 7 * 7);
}

}  // namespace
