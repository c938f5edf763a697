// The node section: the type table, node matrices and lights, properties and paths, ambient colour.
#include <gtest/gtest.h>

#include <cmath>

#include <kaz/model/path.h>
#include "tests/model/load_test_fixture.h"

namespace {

using namespace kaz_test;
using LoadNodesTest = KazTest;

// Loads small model files through the fixture and checks what the reader makes of their node
// section. The tests fill a ModelFile, have it written and loaded, then compare the record with
// values worked out by hand. Path properties go one step further: the node keeps only a PathId,
// and the points are fetched through the kaz_path functions. The rotation helper compares
// three-element rows starting at 0, 4 and 8 of a sixteen-element matrix, so a position, at 12 to
// 14, needs its own check.
void expect_rows(const kaz::RealArray& m, std::array<double, 9> rows) {
    ASSERT_EQ(m.size(), 16u);
    const int at[9] = {0, 1, 2, 4, 5, 6, 8, 9, 10};
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(m[at[i]], rows[i], 1e-6) << "element " << at[i];
}

// The stored count acts as an upper bound on the keys, not as a number of entries. Keys run 0, 4,
// 8, and an entry is read while its key is below the count: 4 gives key 0 alone, 5 gives keys 0
// and 4.
TEST_F(LoadNodesTest, TypeTableKeysStepByFour) {
    struct Case {
        int count;
        std::size_t entries;
    };
    for (const Case c : {Case{0, 0}, Case{3, 1}, Case{4, 1}, Case{5, 2}, Case{6, 2}, Case{8, 2}}) {
        ModelFile file;
        file.nodeTypes = {{.name = "First", .second = "x", .number = 1.5f}, {.name = "Second", .number = -2}};
        // The file must hold just the entries the count leads the reader to, or leftover bytes
        // would be taken for the nodes.
        file.nodeTypes.resize(c.entries);
        file.nodeTypeCount = c.count;
        file.nodes = {FileNode{.type = 4}};
        const ModelRecord& model = load(file);
        EXPECT_EQ(model.nodeTypeNames.size(), c.entries) << c.count;
        EXPECT_EQ(model.nodeList.size(), 1u) << c.count << ": the nodes follow the entries read";
        EXPECT_FALSE(model.damaged) << c.count;
        if (c.count == 8) {
            EXPECT_EQ(model.nodeTypeNames.at(0), "First");
            EXPECT_EQ(model.nodeTypeNames.at(4), "Second");
            // Numbers are stored at their key, so key 4 stretches the list to five and the unused
            // places between hold 0.
            EXPECT_EQ(model.nodeTypeNumbers, (std::vector<double>{1.5, 0, 0, 0, -2}));
            EXPECT_EQ(model.nodeTypeNames.at(static_cast<int>(model.nodeList[0].type)), "Second");
        }
        if (c.count == 0) {
            EXPECT_TRUE(model.nodeTypeNumbers.empty());
        }
    }
}

TEST_F(LoadNodesTest, NodeMatricesKeepTheUpDirection) {
    ModelFile file;
    // Up is scaled from (0, 0, 2) to (0, 0, 1) and kept; the forward direction (1, 0, 1) loses its
    // part along up and becomes (1, 0, 0). That gives the identity rows below.
    file.nodes = {FileNode{.frame = {.position = {1, 2, 3}, .to = {1, 0, 1}, .up = {0, 0, 2}}}};
    const kaz::RealArray& m = load(file).nodeList[0].matrix;
    expect_rows(m, {1, 0, 0, 0, 1, 0, 0, 0, 1});
    EXPECT_EQ((std::array{m[12], m[13], m[14], m[15]}), (std::array{1.0, 2.0, 3.0, 1.0}));
}

TEST_F(LoadNodesTest, PathPointsKeepTheForwardDirection) {
    ModelFile file;
    // With the same input as the node matrix, forward is kept here and scaled to (h, 0, h), while
    // up is tilted to (-h, 0, h) to stand square to it.
    file.nodes = {FileNode{.properties = {path_property(0, {FileFrame{.to = {1, 0, 1}, .up = {0, 0, 2}}})}}};
    const ModelRecord& model = load(file);
    const int path = std::get<PathId>(model.nodeList[0].propertyList[1]).id;
    const double h = std::sqrt(0.5);
    expect_rows(*kaz_path_get_point(path, 0), {h, 0, h, 0, 1, 0, -h, 0, h});
}

TEST_F(LoadNodesTest, LightsAndTheirPositions) {
    ModelFile file;
    const std::array<float, 8> light{1, 2, 3, -50, 0, 0, -1, 0.5f};
    file.nodes = {FileNode{.hasLight = true, .light = light}, FileNode{}, FileNode{.hasLight = true}};
    const ModelRecord& model = load(file);
    // An index is four times the node's place plus 2, so nodes 0 and 2 give 2 and 10. Node 1 has
    // no light and holds the single 0 instead of eight values.
    EXPECT_EQ(model.lightIndexList, (std::vector<int>{2, 10}));
    EXPECT_EQ(model.nodeList[0].light, (kaz::RealArray{1, 2, 3, -50, 0, 0, -1, 0.5}));
    EXPECT_EQ(model.nodeList[1].light, (kaz::RealArray{0}));
    EXPECT_EQ(model.nodeList[2].light.size(), 8u);
}

TEST_F(LoadNodesTest, PropertiesAreTypeValuePairs) {
    ModelFile file;
    file.nodes = {FileNode{.properties = {number_property(2.5f), text_property("hello")}},
                  FileNode{.properties = {FileProperty{.type = 3}, number_property(9)}}, FileNode{}};
    const ModelRecord& model = load(file);
    EXPECT_EQ(model.nodeList[0].propertyList, (std::vector<NodeValue>{0.0, 2.5, 1.0, std::string("hello")}));
    // Type 3 has no value, so only its number is stored and the next property's type follows at
    // once. Code that walks the list can't assume steps of two.
    EXPECT_EQ(model.nodeList[1].propertyList, (std::vector<NodeValue>{3.0, 0.0, 9.0}));
    EXPECT_TRUE(model.nodeList[2].propertyList.empty());
    EXPECT_FALSE(model.damaged);
}

TEST_F(LoadNodesTest, PathPropertiesMakePaths) {
    ModelFile file;
    const FileFrame a{.position = {0, 0, 0}}, b{.position = {3, 4, 0}}, c{.position = {3, 4, 12}};
    file.nodes = {FileNode{.properties = {path_property(1, {a, b, c}, 2), path_property(0, {}),
                                          path_property(255, {a, b}), number_property(1)}}};
    const ModelRecord& model = load(file);
    const std::vector<NodeValue>& props = model.nodeList[0].propertyList;
    ASSERT_EQ(props.size(), 8u);
    const int closed = std::get<PathId>(props[1]).id, empty = std::get<PathId>(props[3]).id;
    const int shortClosed = std::get<PathId>(props[5]).id;
    // Path ids step by three, and a path without points still takes one.
    EXPECT_EQ((std::vector<int>{closed, empty, shortClosed}), (std::vector<int>{0, 3, 6}));
    EXPECT_EQ(kaz_path_get_number(closed), 3.0) << "two 36-byte records stepped over";
    // The sides are 5, 12 and, back to the start, 13. The two-point closed path counts its one
    // side both ways, 5 + 5 = 10.
    EXPECT_EQ(kaz_path_get_length(closed), 30.0);
    EXPECT_EQ(kaz_path_get_closed(closed), 1.0);
    EXPECT_EQ(kaz_path_get_number(empty), 0.0);
    EXPECT_EQ(kaz_path_get_length(shortClosed), 10.0);
    EXPECT_EQ(props[7], NodeValue(1.0));
}

TEST_F(LoadNodesTest, AmbientColourBytes) {
    struct Case {
        std::array<std::uint8_t, 3> bytes;
        std::array<double, 3> colour;
    };
    for (const Case& c : {Case{{102, 102, 102}, {0.4, 0.4, 0.4}}, Case{{255, 0, 0}, {1, 0, 0}}}) {
        ModelFile file;
        // The text's length shifts where the colour starts, so a wrong step over the property
        // would spoil the bytes read. Each byte is divided by 255: 102 becomes 0.4.
        file.nodes = {FileNode{.properties = {text_property("before the colour")}}};
        file.ambient = c.bytes;
        EXPECT_EQ(load(file).amCol, c.colour);
    }
}

TEST_F(LoadNodesTest, LoadingLeavesTheGlobalLightsAlone) {
    // The full file has its own ambient colour, (1, 0, 0.2), and a light, so copying either into
    // the globals would show here.
    KAZ_lights = {0};
    load(full_model_file());
    EXPECT_EQ(KAZ_lights, (std::vector<double>{0}));
    EXPECT_EQ(KAZ_ambientColor, (std::vector<double>{0.4, 0.4, 0.4}));
}

}  // namespace
