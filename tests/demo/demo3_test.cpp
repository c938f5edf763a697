#include "demo/demo3.h"
#include <kaz/model/globals.h>
#include <kaz/model/path_sample.h>
#include "demo/rooms.h"
#include "tests/demo/demo_fixture.h"

namespace kaz_test {
namespace {

// The stand-in level: nodes Diffuse, Light (closed path), Diffuse, Equirectangular, "diffuse",
// Light (property -1).
class DemoThree : public DemoGameTest {
  protected:
    void SetUp() override {
        DemoGameTest::SetUp();
        start("0:3");
        game->run(1);
        ASSERT_EQ(game->room(), rm_demo3);
        controller = rt::instance_first<oDemo3>();
        // The game owns the instances; these pointers are borrowed. They keep the order of the
        // game's list, which the node-order test relies on.
        for (const auto& i : game->instances()) {
            if (auto* s = dynamic_cast<oDemo3Sphere*>(i.get())) spheres.push_back(s);
            if (auto* l = dynamic_cast<oDemo3Light*>(i.get())) lights.push_back(l);
        }
    }
    oDemo3* controller = nullptr;
    std::vector<oDemo3Sphere*> spheres;
    std::vector<oDemo3Light*> lights;
};

TEST_F(DemoThree, NodeNamesPlaceSpheresAndLightsInNodeOrder) {
    ASSERT_EQ(spheres.size(), 3u);
    ASSERT_EQ(lights.size(), 2u);
    // Both Diffuse nodes share one model. The node named "diffuse" makes no sphere, since names
    // match by case, which leaves three.
    EXPECT_EQ(spheres[0]->model, controller->sphere[0]);
    EXPECT_EQ(spheres[1]->model, controller->sphere[0]);
    EXPECT_EQ(spheres[2]->model, controller->sphere[4]);
    EXPECT_EQ(spheres[0]->oMat[12], -2);
    EXPECT_EQ(spheres[2]->oMat[13], 2);
    for (auto* l : lights) EXPECT_EQ(l->model, controller->light);
    // light is an offset into KAZ_lights, not a count: at 8 reals a light, the second starts at 8.
    EXPECT_EQ(lights[0]->light, 0);
    EXPECT_EQ(lights[1]->light, 8);
    EXPECT_NE(lights[0]->path, -1);
    EXPECT_EQ(lights[1]->path, -1);
}

TEST_F(DemoThree, ALightWithoutAPathKeepsItsPointLightAtTheOrigin) {
    game->run(3);
    ASSERT_EQ(KAZ_lights.size(), 16u);
    EXPECT_EQ(KAZ_lights[8], 0);
    EXPECT_EQ(KAZ_lights[9], 0);
    EXPECT_EQ(KAZ_lights[10], 0);
    EXPECT_EQ(lights[1]->oMat[12], 1);
    EXPECT_EQ(lights[1]->oMat[14], 2);
}

TEST_F(DemoThree, ALightOnAPathMovesWithTheClock) {
    game->run(1);
    // The clock has already moved on by one frame of 1000 / 9999 ms since the light read it, so
    // that much is taken off. Dividing by 10000 raises the path position by 1 in ten seconds.
    const PathSample expected =
        kaz_path_get_matrix(lights[0]->path, (rt::current_time() - 1000.0 / 9999) / 10000);
    const kaz::RealArray* m = kaz__path_sample_found(expected);
    ASSERT_NE(m, nullptr);
    EXPECT_DOUBLE_EQ(lights[0]->oMat[12], (*m)[12]);
    EXPECT_DOUBLE_EQ(KAZ_lights[0], lights[0]->oMat[12]);
    EXPECT_DOUBLE_EQ(KAZ_lights[2], lights[0]->oMat[14]);
}

}  // namespace
}  // namespace kaz_test
