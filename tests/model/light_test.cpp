// The global light list and ambient colour.
#include <kaz/model/light.h>

#include <gtest/gtest.h>

#include <vector>

#include <kaz/model/globals.h>
#include <kaz/model/init.h>
#include <kaz/model/model_record.h>
#include "tests/support/temp_dirs.h"

namespace {

using Values = std::vector<double>;

// KAZ_lights is one flat array with eight numbers per light: three for position or direction, the
// range, three for colour, and the last argument of the add call. A light's id is the index of its
// first number, so ids are 0, 8, 16 and so on. An array holding a single 0 stands for no lights.
class LightTest : public ::testing::Test {
  protected:
    void SetUp() override {
        kaz_init();
        // kaz_init resets the first element but keeps the rest of an existing array, so lights of
        // an earlier test have to be cleared as well.
        kaz_light_clear();
    }
    void TearDown() override {
        // Takes the records out of the global model list. The id used by LightsOutliveTheirModel
        // is passed a second time here, since it stays in made_.
        for (const int id : made_) kaz__model_unregister(id);
    }

    // A loaded model whose nodes 1 and 3 carry lights (node 0 and 2 have none).
    int model_with_node_lights() {
        const int id = kaz__model_register();
        made_.push_back(id);
        ModelRecord& m = *kaz_model_get(id);
        // A record that is registered but not marked as loaded has no effect on lights or ambient
        // colour, as the last test checks.
        m.loaded = true;
        m.nodeList.resize(4);
        m.nodeList[1].light = kaz::RealArray{1, 2, 3, 4, 0.1, 0.2, 0.3, 0.5};
        m.nodeList[3].light = kaz::RealArray{5, 6, 7, 0, 0.4, 0.5, 0.6, 1};
        // An entry is 4 * node + 2, here 6 and 14 for nodes 1 and 3; dividing by 4 gives the node
        // back.
        m.lightIndexList = {4 * 1 + 2, 4 * 3 + 2};
        m.amCol = {0.1, 0.2, 0.3};
        return id;
    }
    int model_without_lights() {
        const int id = kaz__model_register();
        made_.push_back(id);
        ModelRecord& m = *kaz_model_get(id);
        m.loaded = true;
        m.amCol = {0.7, 0.8, 0.9};
        return id;
    }

    // Being a member, it exists before SetUp calls kaz_init, which makes a folder in the working
    // directory.
    kaz_test::TempDirs dirs_;
    std::vector<int> made_;
};

TEST_F(LightTest, EmptyAfterClearAndAfterInit) {
    kaz_light_add_point(Values{1, 2, 3}, 4, Values{1, 1, 1}, 1);
    kaz_light_clear();
    EXPECT_EQ(KAZ_lights, Values{0});
    kaz_init();
    EXPECT_EQ(KAZ_lights, Values{0});
}

TEST_F(LightTest, PointLightsGetIdsZeroThenEight) {
    EXPECT_EQ(kaz_light_add_point(Values{1, 2, 3}, 10, Values{0.1, 0.2, 0.3}, 0.5), 0);
    EXPECT_EQ(kaz_light_add_point(Values{4, 5, 6}, 20, Values{0.4, 0.5, 0.6}, 2), 8);
    EXPECT_EQ(KAZ_lights, (Values{1, 2, 3, 10, 0.1, 0.2, 0.3, 0.5, 4, 5, 6, 20, 0.4, 0.5, 0.6, 2}));
}

TEST_F(LightTest, DirectionalLightStoresThreeComponentsAndZeroRange) {
    // A normalised vector carries its length as a fourth element, which is not stored.
    EXPECT_EQ(kaz_light_add_direction(Values{0.6, 0.8, 0, 5}, Values{1, 0.5, 0.25}, 2), 0);
    EXPECT_EQ(KAZ_lights, (Values{0.6, 0.8, 0, 0, 1, 0.5, 0.25, 2}));
    EXPECT_EQ(kaz_light_add_direction(Values{0, 0, -1}, Values{1, 1, 1}, 1), 8);
}

// A point light of range 0 is stored with the same layout as a directional light. Index 11 is the
// second light's range, 8 + 3.
TEST_F(LightTest, RangeIsStoredUnchanged) {
    kaz_light_add_point(Values{0, 0, 0}, 0, Values{1, 1, 1}, 1);
    kaz_light_add_point(Values{0, 0, 0}, -3, Values{0, 0, 1}, 0.5);
    EXPECT_EQ(KAZ_lights[3], 0);
    EXPECT_EQ(KAZ_lights[11], -3);
}

TEST_F(LightTest, ShortArraysReadZeros) {
    kaz_light_add_point(Values{1}, 2, Values{}, 3);
    EXPECT_EQ(KAZ_lights, (Values{1, 0, 0, 2, 0, 0, 0, 3}));
}

TEST_F(LightTest, SetPosMovesOnlyThePosition) {
    kaz_light_add_point(Values{1, 2, 3}, 10, Values{0.1, 0.2, 0.3}, 0.5);
    const int id = kaz_light_add_point(Values{4, 5, 6}, 20, Values{0.4, 0.5, 0.6}, 2);
    // The fourth value, 99, must be ignored; it would otherwise land on the range at index 11,
    // which stays 20.
    kaz_light_set_pos(id, Values{7, 8, 9, 99});
    EXPECT_EQ(KAZ_lights, (Values{1, 2, 3, 10, 0.1, 0.2, 0.3, 0.5, 7, 8, 9, 20, 0.4, 0.5, 0.6, 2}));
}

TEST_F(LightTest, SetPosIgnoresIdsThatNameNoLight) {
    kaz_light_add_point(Values{1, 2, 3}, 10, Values{0.1, 0.2, 0.3}, 0.5);
    const Values before = KAZ_lights;
    // One light fills indexes 0 to 7. Id 3 lies inside it but starts no light, 8 is the first
    // index past the end, and the rest are negative or far outside.
    for (const int id : {-8, -1, 3, 8, 16, 1 << 30}) kaz_light_set_pos(id, Values{7, 8, 9});
    EXPECT_EQ(KAZ_lights, before);
    kaz_light_clear();
    // The cleared array does have an index 0, but one element is not a whole light, so nothing may
    // be written.
    kaz_light_set_pos(0, Values{7, 8, 9});
    EXPECT_EQ(KAZ_lights, Values{0});
}

TEST_F(LightTest, ClearKeepsTheAmbientColour) {
    KAZ_ambientColor = {0.1, 0.2, 0.3};
    kaz_light_clear();
    EXPECT_EQ(KAZ_ambientColor, (Values{0.1, 0.2, 0.3}));
}

TEST_F(LightTest, ModelLightsInNodeOrderAfterExistingLights) {
    kaz_light_add_point(Values{9, 9, 9}, 1, Values{1, 1, 1}, 1);
    kaz_light_add_lights_from_model(model_with_node_lights());
    EXPECT_EQ(KAZ_lights,
              (Values{9, 9, 9, 1, 1, 1, 1, 1, 1, 2, 3, 4, 0.1, 0.2, 0.3, 0.5, 5, 6, 7, 0, 0.4, 0.5, 0.6, 1}));
    EXPECT_EQ(KAZ_ambientColor, (Values{0.1, 0.2, 0.3}));
}

TEST_F(LightTest, ModelLightsAfterClearStartAtZero) {
    kaz_light_add_lights_from_model(model_with_node_lights());
    // Two lights of eight numbers make 16, not 17: the single 0 of the empty list is replaced, not
    // followed. The next id is therefore 16.
    EXPECT_EQ(KAZ_lights.size(), 16u);
    EXPECT_EQ(KAZ_lights[0], 1);
    EXPECT_EQ(kaz_light_add_point(Values{0, 0, 0}, 1, Values{1, 1, 1}, 1), 16);
}

TEST_F(LightTest, SameModelTwiceAppendsTwice) {
    const int model = model_with_node_lights();
    kaz_light_add_lights_from_model(model);
    kaz_light_add_lights_from_model(model);
    // Stops here on a wrong size, because the ranges below step 16 elements into the array.
    ASSERT_EQ(KAZ_lights.size(), 32u);
    EXPECT_EQ(Values(KAZ_lights.begin(), KAZ_lights.begin() + 16),
              Values(KAZ_lights.begin() + 16, KAZ_lights.end()));
}

TEST_F(LightTest, ModelWithoutLightsSetsOnlyTheAmbientColour) {
    kaz_light_add_lights_from_model(model_without_lights());
    EXPECT_EQ(KAZ_lights, Values{0});
    EXPECT_EQ(KAZ_ambientColor, (Values{0.7, 0.8, 0.9}));
}

TEST_F(LightTest, LightsOutliveTheirModel) {
    const int model = model_with_node_lights();
    kaz_light_add_lights_from_model(model);
    kaz__model_unregister(model);
    // The numbers were copied into the global array, so removing the record leaves them and the
    // ambient colour as they were.
    EXPECT_EQ(KAZ_lights.size(), 16u);
    EXPECT_EQ(KAZ_ambientColor, (Values{0.1, 0.2, 0.3}));
}

TEST_F(LightTest, UnknownOrEmptyModelChangesNothing) {
    const int empty = kaz__model_register();  // a refused file's record
    made_.push_back(empty);
    for (const int model : {empty, -1, 987654}) kaz_light_add_lights_from_model(model);
    EXPECT_EQ(KAZ_lights, Values{0});
    // 0.4 is the value from SetUp's kaz_init, which shows that a refused model does not pass on
    // its ambient colour either.
    EXPECT_EQ(KAZ_ambientColor, (Values{0.4, 0.4, 0.4}));
}

}  // namespace
