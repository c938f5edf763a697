/*
 * Writes a small level to a temporary file, loads it and checks what the node getters report.
 * level_file() describes the model in memory, the fixture saves and loads it and keeps the id in
 * `level`, and the tests query that id by node index. Expected values depend on the order of nodes
 * and properties in level_file(), so a change there has to be carried into the tests. Path
 * properties also fill the global KAZ_pathList, which the fixture empties around each test.
 */
#include <kaz/model/node.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <kaz/model/destroy.h>
#include <kaz/model/globals.h>
#include <kaz/model/model_load.h>
#include <kaz/model/path.h>
#include <kaz/model/path_sample.h>
#include <kaz/runtime/report.h>
#include "tests/support/temp_dirs.h"
#include "tools/model_writer/model_file_writer.h"

namespace {

using kaz_writer::FileFrame;
using kaz_writer::FileNode;

// A level whose nodes cover every light kind and every property type:
//   node 0 "Sphere"  no light     number 2.5, text "red"
//   node 1 "Light"   point light  closed path (0,0,0) (3,4,0) (3,4,12), number 7
//   node 2 "Start"   directional  open path (0,0,0) (10,0,0), property of type 3, number -4
//   node 3 (key 12, no name) cone light, no properties
kaz_writer::ModelFile level_file() {
    kaz_writer::ModelFile file;
    // Node types in the file are keys in steps of four, not indices: keys 0, 4 and 8 name entries
    // 0, 1 and 2. Key 12 would need a fourth entry, so the last node has no name.
    file.nodeTypes = {{"Sphere", "", 1}, {"Light", "", 2}, {"Start", "", 3}};

    FileNode sphere;
    sphere.type = 0;
    // Up is not of unit length and to is not at right angles to it, so the matrix test can only
    // pass if both are corrected on the way.
    sphere.frame = FileFrame{{1, 2, 3}, {1, 0, 1}, {0, 0, 2}};
    sphere.properties = {kaz_writer::number_property(2.5f), kaz_writer::text_property("red")};

    FileNode light;
    light.type = 4;
    light.frame = FileFrame{{0, 0, 10}, {0, 1, 0}, {0, 0, 1}};
    light.hasLight = true;
    // The fourth value decides the light kind: 50 here gives a point light, 0 a directional one
    // and -20 a cone.
    light.light = {0, 0, 10, 50, 1, 0.5f, 0.25f, 1};
    light.properties = {
        kaz_writer::path_property(1, {FileFrame{{0, 0, 0}}, FileFrame{{3, 4, 0}}, FileFrame{{3, 4, 12}}}),
        kaz_writer::number_property(7)};

    FileNode start;
    start.type = 8;
    start.frame = FileFrame{{-5, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    start.hasLight = true;
    start.light = {0, 0, -1, 0, 1, 1, 1, 1};
    kaz_writer::FileProperty odd;
    odd.type = 3;
    start.properties = {kaz_writer::path_property(0, {FileFrame{{0, 0, 0}}, FileFrame{{10, 0, 0}}}, 2), odd,
                        kaz_writer::number_property(-4)};

    FileNode cone;
    cone.type = 12;
    cone.hasLight = true;
    cone.light = {1, 1, 1, -20, 0, 0, -1, 0.5f};

    file.nodes = {sphere, light, start, cone};
    return file;
}

class NodeTest : public ::testing::Test {
  protected:
    // The level's paths land in the global list, so it is emptied before loading. A failed
    // assertion here skips the test body, but TearDown still runs.
    void SetUp() override {
        KAZ_pathList.clear();
        level = load(level_file(), "Level.kaz");
        ASSERT_GE(level, 0);
        ASSERT_EQ(kaz_node_get_number(level), 4);
    }
    void TearDown() override {
        for (int model : loaded) kaz_model_destroy(model);
        KAZ_pathList.clear();
    }

    // The id is recorded before the caller checks anything, so TearDown destroys the model even if
    // a later assertion ends the test. A negative id means the load failed and is not recorded.
    int load(const kaz_writer::ModelFile& file, const std::string& name) {
        const std::string path = dirs.working() + name;
        EXPECT_TRUE(kaz_writer::save_bytes(kaz_writer::write_model_file(file).bytes, path));
        const int model = kaz_model_load(path);
        if (model >= 0) loaded.push_back(model);
        return model;
    }

    rt::LogCapture log;  // the loader's progress messages
    kaz_test::TempDirs dirs;
    std::vector<int> loaded;
    int level = -1;
};

// The assertions guard the dereference and the indexing below them. They leave only this helper,
// so the calling test goes on after a failure.
void expect_vector(const std::optional<kaz::RealArray>& v, const std::vector<double>& expected) {
    ASSERT_TRUE(v.has_value());
    ASSERT_EQ(v->size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k)
        EXPECT_NEAR((*v)[k], expected[k], 1e-6) << "entry " << k;
}

TEST_F(NodeTest, ListAndNumber) {
    const std::vector<NodeEntry>* list = kaz_node_get_list(level);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list, &kaz_model_get(level)->nodeList);
    EXPECT_EQ(list->size(), 4u);

    const int bare = load(kaz_writer::ModelFile{}, "Bare.kaz");
    // A model without nodes gives an empty list; a null pointer is kept for unknown models.
    ASSERT_NE(kaz_node_get_list(bare), nullptr);
    EXPECT_TRUE(kaz_node_get_list(bare)->empty());
    EXPECT_EQ(kaz_node_get_number(bare), 0);
}

TEST_F(NodeTest, NamesComeFromTheTypeTable) {
    EXPECT_EQ(kaz_node_get_name(level, 0), "Sphere");
    EXPECT_EQ(kaz_node_get_name(level, 1), "Light");
    EXPECT_EQ(kaz_node_get_name(level, 2), "Start");
    EXPECT_EQ(kaz_node_get_name(level, 3), std::nullopt);  // key 12 has no entry

    // Finding nodes by type name is the caller's walk over the indices.
    std::vector<int> lights;
    for (int n = 0; n < kaz_node_get_number(level); ++n) {
        // An empty optional compares unequal to any string, so the nameless node needs no separate
        // check.
        if (kaz_node_get_name(level, n) == "Light") lights.push_back(n);
    }
    EXPECT_EQ(lights, std::vector<int>{1});
}

TEST_F(NodeTest, ATypeThatIsNoWholeNumberNamesNothing) {
    NodeEntry& sphere = kaz_model_get(level)->nodeList[0];
    // Truncating 0.5 would give key 0 and wrongly name the node "Sphere". NaN and the huge values
    // do not fit an integer, and converting them is undefined in C++, so they have to be rejected
    // before any cast.
    for (const double type : {0.5, std::nan(""), 1e300, -1e300}) {
        sphere.type = type;
        EXPECT_EQ(kaz_node_get_name(level, 0), std::nullopt) << type;
    }
}

TEST_F(NodeTest, MatrixIsTheNodesOwnAndVectorsAreNewArrays) {
    const kaz::RealArray* m = kaz_node_get_matrix(level, 0);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m, &kaz_model_get(level)->nodeList[0].matrix);
    EXPECT_EQ(m, kaz_node_get_matrix(level, 0));
    // Stored to (1, 0, 1) and up (0, 0, 2): `up` keeps its direction, `to` is made orthogonal to it.
    const std::vector<double> expected = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1};
    // Taking the part along up (0, 0, 1) out of (1, 0, 1) leaves (1, 0, 0). Elements 0 to 2 hold
    // to, 8 to 10 up and 12 to 14 the position.
    for (int k = 0; k < 16; ++k) EXPECT_NEAR((*m)[k], expected[k], 1e-6) << "element " << k;

    expect_vector(kaz_node_get_position(level, 0), {1, 2, 3});
    expect_vector(kaz_node_get_tovector(level, 0), {1, 0, 0});
    expect_vector(kaz_node_get_upvector(level, 0), {0, 0, 1});
    expect_vector(kaz_node_get_position(level, 2), {-5, 0, 0});
    expect_vector(kaz_node_get_tovector(level, 2), {0, 0, 1});
    expect_vector(kaz_node_get_upvector(level, 2), {1, 0, 0});

    // Writing to the returned position must not reach the node: element 12 of its matrix is still
    // 1 afterwards.
    std::optional<kaz::RealArray> position = kaz_node_get_position(level, 0);
    (*position)[0] = 99;
    EXPECT_EQ((*kaz_node_get_matrix(level, 0))[12], 1);
}

TEST_F(NodeTest, LightTypeFollowsTheFourthLightValue) {
    EXPECT_EQ(kaz_node_get_light_type(level, 0), kNodeLightNone);
    EXPECT_EQ(kaz_node_get_light_type(level, 1), kNodeLightPoint);
    EXPECT_EQ(kaz_node_get_light_type(level, 2), kNodeLightDirectional);
    EXPECT_EQ(kaz_node_get_light_type(level, 3), kNodeLightCone);
}

TEST_F(NodeTest, PropertiesOfEveryType) {
    EXPECT_EQ(kaz_node_get_property_number(level, 0), 4);  // two entries a property
    EXPECT_EQ(kaz_node_get_property_type(level, 0, 0), 0);
    EXPECT_EQ(kaz_node_get_property(level, 0, 0), NodeValue{2.5});
    EXPECT_EQ(kaz_node_get_property_type(level, 0, 1), 1);
    EXPECT_EQ(kaz_node_get_property(level, 0, 1), NodeValue{std::string("red")});
    // Two properties fill elements 0 to 3, so index 2 would start at element 4, just past the end.
    EXPECT_EQ(kaz_node_get_property_type(level, 0, 2), std::nullopt);
    EXPECT_EQ(kaz_node_get_property(level, 0, 2), std::nullopt);
    EXPECT_EQ(kaz_node_get_property(level, 0, -1), std::nullopt);

    EXPECT_EQ(kaz_node_get_property_number(level, 1), 4);
    EXPECT_EQ(kaz_node_get_property_type(level, 1, 0), 2);
    EXPECT_TRUE(std::holds_alternative<PathId>(*kaz_node_get_property(level, 1, 0)));
    EXPECT_EQ(kaz_node_get_property(level, 1, 1), NodeValue{7.0});

    EXPECT_EQ(kaz_node_get_property_number(level, 3), 0);
    EXPECT_EQ(kaz_node_get_property_type(level, 3, 0), std::nullopt);
}

TEST_F(NodeTest, AnUnknownPropertyTypeShiftsTheLaterPairs) {
    // [2, path, 3, 0, -4]: the type-3 property has no value, so the number's type stands at element 3.
    EXPECT_EQ(kaz_node_get_property_number(level, 2), 5);
    // Index n reads its type from element 2n and its value from 2n + 1. Index 1 therefore takes
    // the number's type 0 as its value, and index 2 takes the number -4 as a type and finds
    // nothing at element 5.
    EXPECT_EQ(kaz_node_get_property_type(level, 2, 0), 2);
    EXPECT_EQ(kaz_node_get_property_type(level, 2, 1), 3);
    EXPECT_EQ(kaz_node_get_property(level, 2, 1), NodeValue{0.0});
    EXPECT_EQ(kaz_node_get_property_type(level, 2, 2), -4);
    EXPECT_EQ(kaz_node_get_property(level, 2, 2), std::nullopt);
}

TEST_F(NodeTest, PathPropertiesServeThePathScripts) {
    const PathId closed = std::get<PathId>(*kaz_node_get_property(level, 1, 0));
    EXPECT_EQ(kaz_path_get_number(closed.id), 3);
    EXPECT_EQ(kaz_path_get_length(closed.id), 30);
    // Half of 30 is 15, which lies between point 1 at 5 and point 2 at 17. That is 10 of 12 along
    // the segment, so z is 10. The sample stays in a named variable so that it outlives the
    // pointer taken from it.
    const PathSample mid = kaz_path_get_matrix(closed.id, 0.5);
    const kaz::RealArray* m = kaz__path_sample_found(mid);
    ASSERT_NE(m, nullptr);
    EXPECT_NEAR((*m)[12], 3, 1e-6);
    EXPECT_NEAR((*m)[13], 4, 1e-6);
    EXPECT_NEAR((*m)[14], 10, 1e-6);

    const PathId open = std::get<PathId>(*kaz_node_get_property(level, 2, 0));
    EXPECT_EQ(kaz_path_get_closed(open.id), 0);
    const PathSample third = kaz_path_get_position(open.id, 0.3);
    ASSERT_NE(kaz__path_sample_found(third), nullptr);
    EXPECT_NEAR((*kaz__path_sample_found(third))[0], 3, 1e-6);
}

TEST_F(NodeTest, UnknownModelsAndNodesGiveNothing) {
    const int missing = 987654;
    EXPECT_EQ(kaz_node_get_list(missing), nullptr);
    EXPECT_EQ(kaz_node_get_number(missing), 0);
    EXPECT_EQ(kaz_node_get_number(-1), 0);
    // Node 4 is the first index past the end and -1 the first before the start.
    for (const auto& [model, node] :
         std::vector<std::pair<int, int>>{{missing, 0}, {level, 4}, {level, -1}}) {
        SCOPED_TRACE(testing::Message() << "model " << model << ", node " << node);
        EXPECT_EQ(kaz_node_get_name(model, node), std::nullopt);
        EXPECT_EQ(kaz_node_get_matrix(model, node), nullptr);
        EXPECT_EQ(kaz_node_get_position(model, node), std::nullopt);
        EXPECT_EQ(kaz_node_get_tovector(model, node), std::nullopt);
        EXPECT_EQ(kaz_node_get_upvector(model, node), std::nullopt);
        EXPECT_EQ(kaz_node_get_light_type(model, node), kNodeLightNone);
        EXPECT_EQ(kaz_node_get_property_number(model, node), 0);
        EXPECT_EQ(kaz_node_get_property_type(model, node, 0), std::nullopt);
        EXPECT_EQ(kaz_node_get_property(model, node, 0), std::nullopt);
    }
}

}  // namespace
