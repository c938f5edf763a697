#include "demo/demo6.h"
#include <kaz/animation/animation_lookup.h>
#include <kaz/runtime/gpu/camera.h>
#include <kaz/runtime/gpu/context.h>
#include <kaz/runtime/gpu/shader.h>
#include <kaz/runtime/gpu/state.h>
#include "demo/demo6_camera.h"
#include "demo/demo6_globals.h"
#include "demo/demo6_player.h"
#include "demo/rooms.h"
#include "tests/demo/demo_files.h"
#include "tests/demo/demo_fixture.h"

namespace kaz_test {
namespace {

using DemoSix = DemoGameTest;

TEST_F(DemoSix, OnePlayerPerPlayerNodeRaisedByItsRadius) {
    start("0:6");
    EXPECT_EQ(rt::instance_number<oDemo6Player>(), 0);
    game->run(1);
    ASSERT_EQ(rt::instance_number<oDemo6Player>(), 1);  // "Player " with a trailing blank is no spawn
    EXPECT_EQ(rt::instance_number<oDemo6Camera>(), 1);
    EXPECT_EQ(rt::instance_number<oDemo6Environment>(), 1);
    const oDemo6Player* p = rt::instance_first<oDemo6Player>();
    EXPECT_EQ(p->model, modPlayer);
    EXPECT_EQ(p->radius, 8);
}

TEST_F(DemoSix, APlayerSpawnedAboveTheFloorLandsInItsFirstStep) {
    start("0:6");
    game->run(1);
    oDemo6Player* p = rt::instance_first<oDemo6Player>();
    ASSERT_NE(p, nullptr);
    game->run(1);
    EXPECT_EQ(p->ground, 1);
    EXPECT_EQ(p->land, 1);
    EXPECT_EQ(p->animIndex, kaz_animation_get_index(modPlayer, "Land"));
    EXPECT_NEAR(p->z, 8, 1e-4);
    game->run(8);
    EXPECT_EQ(p->ground, 1);
    EXPECT_EQ(p->animIndex, kaz_animation_get_index(modPlayer, "Idle"));
    EXPECT_GE(p->animProgress, 0);
    EXPECT_LT(p->animProgress, 1);
}

TEST_F(DemoSix, HoldingForwardRunsAndSpaceJumpsThroughTheSeries) {
    start("0:6,4-200:up,10-200:space");
    game->run(9);
    oDemo6Player* p = rt::instance_first<oDemo6Player>();
    EXPECT_GT(p->x, 1);
    EXPECT_EQ(p->animIndex, kaz_animation_get_index(modPlayer, "Run"));
    std::vector<double> takeOffs;
    for (int f = 0; f < 190 && game->running(); ++f) {
        const double jumpBefore = p->jump;
        game->run(1);
        if (p->jump == 1 && jumpBefore == 0) takeOffs.push_back(p->animIndex);
    }
    ASSERT_GE(takeOffs.size(), 4u);
    const double j1 = kaz_animation_get_index(modPlayer, "Jump1"),
                 j2 = kaz_animation_get_index(modPlayer, "Jump2");
    const double j3 = kaz_animation_get_index(modPlayer, "Jump3");
    EXPECT_EQ(std::vector<double>(takeOffs.begin(), takeOffs.begin() + 4),
              (std::vector<double>{j1, j2, j3, j1}));
}

// Reals compare with a tolerance of 1e-10: a velocity below it is no motion, and an animation time
// within it of 1 has not passed the end.
// Running diagonally into a wall, the push-out takes away only the part of the motion into it: she
// slides along the wall at a run and stays on the ground. The chase camera is held facing +x, so the
// input keeps its direction while her facing turns.
TEST_F(DemoSix, RunningDiagonallyIntoAWallSlidesAlongIt) {
    constexpr double kWallFace = 60;  // the wall's face, along x, at y = 60
    ASSERT_TRUE(write_demo6_level(dirs.working(), box_triangles({0, kWallFace + 10, 30}, {600, 10, 30})));
    start("0:6,2-200:up,2-200:right");
    game->run(2);
    oDemo6Player* p = rt::instance_first<oDemo6Player>();
    oDemo6Camera* camera = rt::instance_first<oDemo6Camera>();
    ASSERT_TRUE(p && camera);
    auto run_facing_x = [&](int frames) {
        for (int f = 0; f < frames; ++f) {
            camera->camMat = rt::matrix_build_identity();
            game->run(1);
        }
    };
    run_facing_x(60);
    ASSERT_NEAR(p->y, kWallFace - p->radius, 0.01);  // at the wall
    const double xAtWall = p->x;
    for (int f = 0; f < 30; ++f) {
        const double xBefore = p->x;
        run_facing_x(1);
        EXPECT_NEAR(p->y, kWallFace - p->radius, 0.01) << f;
        EXPECT_GT(p->x - xBefore, 2) << f;  // about 0.8 * 0.7071 / (1 - 0.8) a step
        EXPECT_EQ(p->ground, 1) << f;
        EXPECT_EQ(p->animIndex, kaz_animation_get_index(modPlayer, "Run")) << f;
        EXPECT_GT(p->animSpeed, 0.04) << f;  // her legs keep a running pace
    }
    EXPECT_GT(p->x - xAtWall, 60);
}

TEST_F(DemoSix, DifferencesWithinTheToleranceCountAsNone) {
    start("0:6");
    game->run(12);
    oDemo6Player* p = rt::instance_first<oDemo6Player>();
    ASSERT_EQ(p->ground, 1);
    // Facing +y; the last step moved 5e-11 along x.
    const double facing[12] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0};
    std::copy(std::begin(facing), std::end(facing), p->oMat.begin());
    p->prevMat = p->oMat;
    p->prevMat[12] -= 5e-11;
    p->jump = 1;
    p->animSpeed = 0.03;
    p->animProgress = 0.97 + 4e-11;
    p->step();
    EXPECT_NEAR(p->oMat[0], 0, 1e-12);
    EXPECT_NEAR(p->oMat[1], 1, 1e-12);
    EXPECT_EQ(p->jump, 1);
    EXPECT_NEAR(p->animProgress, 0, 1e-9);
}

TEST_F(DemoSix, LandingFadesTheNewAnimationInOverFourFrames) {
    start("0:6");
    game->run(1);
    oDemo6Player* p = rt::instance_first<oDemo6Player>();
    const double landIndex = kaz_animation_get_index(modPlayer, "Land");
    std::vector<double> weights;
    for (int f = 0; f < 4; ++f) {
        game->run(1);
        ASSERT_EQ(p->animIndex, landIndex) << f;
        weights.push_back(p->animSwitchProgress);
    }
    ASSERT_EQ(weights.size(), 4u);
    EXPECT_NEAR(weights[0], 0.5, 1e-12);
    EXPECT_NEAR(weights[1], 0.7, 1e-12);
    EXPECT_NEAR(weights[2], 0.9, 1e-12);
    EXPECT_EQ(weights[3], 0);
    EXPECT_EQ(p->prevAnimIndex, landIndex);
}

TEST_F(DemoSix, ThePlayersDrawLeavesTheStateItPromises) {
    start("0:6");
    game->run(1);
    rt::gpu_set_tex_filter(false);
    rt::instance_first<oDemo6Player>()->draw();
    EXPECT_TRUE(rt::gpu_get_tex_filter());
    EXPECT_TRUE(rt::gpu_get_zwriteenable());
    EXPECT_EQ(rt::gpu_get_cullmode(), rt::cull_counterclockwise);
    EXPECT_FALSE(rt::shader_current().valid());
    EXPECT_EQ(rt::matrix_get(rt::matrix_world), rt::matrix_build_identity());
}

// The brightness (r + g + b) of the last frame's pixel where the ground point (x, y, 0) lands on the
// screen through view 0's camera.
int ground_brightness(double x, double y) {
    const rt::Camera camera = rt::view_camera(0);
    const rt::Matrix viewProjection =
        rt::matrix_multiply(rt::camera_get_view_mat(camera), rt::camera_get_proj_mat(camera));
    const auto clip = rt::matrix_transform_vertex(viewProjection, x, y, 0);
    // Normalised device y = -1 is the top row.
    const int column = static_cast<int>((clip[0] / clip[3] + 1) / 2 * rt::window_get_width());
    const int row = static_cast<int>((clip[1] / clip[3] + 1) / 2 * rt::window_get_height());
    EXPECT_TRUE(column >= 0 && column < rt::window_get_width() && row >= 0 && row < rt::window_get_height());
    const auto rgba = rt::gpu_read_frame_rgba();
    const std::size_t at = (static_cast<std::size_t>(row) * rt::window_get_width() + column) * 4;
    return rgba[at] + rgba[at + 1] + rgba[at + 2];
}

// The stand-in cone is a box 13 wide reaching 20 below the player's centre, the player a box 12 wide
// whose bottom is 2 above her lowest point. Ground 5 behind her centre (toward the camera) lies in the
// cone and is seen below her box; ground 10 to her side is not in the cone.
void expect_a_shadow_under(const oDemo6Player& p, const char* when) {
    const int under = ground_brightness(p.x - 5, p.y);
    const int beside = ground_brightness(p.x - 5, p.y + 10);
    EXPECT_GT(beside, 40) << when;
    // The cone's first pass blends its alpha of 0.5 over the ground's 1, so the last pass scales the
    // ground's colour by 0.75.
    EXPECT_LT(under, beside * 0.8) << when;
    EXPECT_GT(under, beside * 0.7) << when;
}

TEST_F(DemoSix, TheShadowDarkensTheGroundUnderThePlayerStandingAndInTheAir) {
    start("0:6");
    game->run(10);
    oDemo6Player* p = rt::instance_first<oDemo6Player>();
    ASSERT_EQ(p->ground, 1);
    expect_a_shadow_under(*p, "standing");

    p->oMat[14] += 6;
    p->prevMat = p->oMat;
    game->run(1);
    ASSERT_EQ(p->ground, 0);
    ASSERT_GT(p->z, 12);
    expect_a_shadow_under(*p, "in the air");
}

TEST_F(DemoSix, APlayerWithoutAModelDrawsNothing) {
    start("0:6");
    game->run(1);
    oDemo6Player* p = rt::instance_first<oDemo6Player>();
    p->model = -1;
    rt::gpu_set_tex_filter(false);
    p->draw();
    EXPECT_FALSE(rt::gpu_get_tex_filter());
}

TEST_F(DemoSix, KeyHTogglesTheFrameRateLimit) {
    start("0:6,2:h,4:h");
    game->run(1);
    EXPECT_EQ(rt::game_get_speed(rt::gamespeed_fps), 30);
    game->run(2);
    EXPECT_EQ(rt::game_get_speed(rt::gamespeed_fps), 9999);
    game->run(2);
    EXPECT_EQ(rt::game_get_speed(rt::gamespeed_fps), 30);
    rt::game_set_speed(60, rt::gamespeed_fps);
    rt::instance_first<oDemo6>()->key_press('H');
    EXPECT_EQ(rt::game_get_speed(rt::gamespeed_fps), 30);
}

TEST_F(DemoSix, TheCameraSettlesBehindAndAboveAStillPlayer) {
    start("0:6");
    game->run(200);
    const oDemo6Player* p = rt::instance_first<oDemo6Player>();
    const oDemo6Camera* c = rt::instance_first<oDemo6Camera>();
    EXPECT_NEAR(c->xFrom, p->x - 40, 1e-3);
    EXPECT_NEAR(c->yFrom, p->y, 1e-3);
    EXPECT_NEAR(c->zFrom, p->z + 20, 1e-3);
    EXPECT_NEAR(c->zTo, p->z + 10, 1e-3);
}

TEST_F(DemoSix, RestartingLoadsTheModelsAnewAndMakesANewPlayer) {
    start("0:6,3:6");
    game->run(2);
    const int oldLevel = modLevel;
    const int oldPlayer = rt::instance_first<oDemo6Player>()->id;
    game->run(3);
    EXPECT_NE(modLevel, oldLevel);
    EXPECT_NE(rt::instance_first<oDemo6Player>()->id, oldPlayer);
    EXPECT_EQ(rt::instance_number<oDemo6Player>(), 1);
}

}  // namespace
}  // namespace kaz_test
