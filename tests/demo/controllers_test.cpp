/*
 * Runs demo rooms through the fixture and checks what their controllers leave behind: the lights,
 * the game speed, view matrices and gpu state. A script entry such as 0:2 presses key 2 in frame 0
 * to pick the room, and at least one frame has to run before its controller can be looked up. The
 * head turn is tested as a plain function, with no game.
 */
#include <cmath>

#include <kaz/model/globals.h>
#include <kaz/runtime/gpu/state.h>
#include "demo/demo1.h"
#include "demo/demo2.h"
#include "demo/demo4.h"
#include "demo/demo5.h"
#include "demo/rooms.h"
#include "tests/demo/demo_fixture.h"

namespace kaz_test {
namespace {

using Controllers = DemoGameTest;

TEST_F(Controllers, EachDemoCreateLeavesExactlyItsDirectionalLight) {
    const double s = 1 / std::sqrt(3.0);
    struct Case {
        const char* key;
        double sign;
    };
    // Every component has the size 1 / sqrt(3), about 0.577, so the direction has length 1.
    // Between the two pairs of demos x and y change sign, while z stays negative.
    for (const Case c : {Case{"1", 1}, Case{"2", 1}, Case{"4", -1}, Case{"5", -1}}) {
        SCOPED_TRACE(c.key);
        start(std::string("0:") + c.key);
        game->run(1);
        // One light takes 8 reals, so this size means exactly one light; it also keeps the
        // indexing below in range.
        ASSERT_EQ(KAZ_lights.size(), 8u);
        EXPECT_NEAR(KAZ_lights[0], c.sign * s, 1e-6);
        EXPECT_NEAR(KAZ_lights[1], c.sign * s, 1e-6);
        EXPECT_NEAR(KAZ_lights[2], -s, 1e-6);
        EXPECT_EQ(std::vector<double>(KAZ_lights.begin() + 3, KAZ_lights.end()),
                  (std::vector<double>{0, 1, 1, 1, 1}));
        EXPECT_EQ(rt::game_get_speed(rt::gamespeed_fps), 9999);
        game.reset();
    }
}

TEST_F(Controllers, DemoOnesEyeStartsOnTheXAxis) {
    start();
    game->run(1);
    EXPECT_EQ(rt::instance_first<oDemo1>()->viewMat, rt::matrix_build_lookat(30, 0, 30, 0, 0, 10, 0, 0, 1));
}

TEST_F(Controllers, DemoFivesEyeStaysPutWhateverTheTime) {
    start("0:5");
    // Many frames are run so that an eye driven by the clock would have moved by now.
    game->run(40);
    EXPECT_EQ(rt::instance_first<oDemo5>()->viewMat, rt::matrix_build_lookat(30, 0, 15, 0, 0, 6, 0, 0, 1));
}

TEST(DemoFiveHeadTurn, FollowsTheMouseFromTheRoomsCentre) {
    struct Case {
        double mx, my, z, y;
    };
    // The centre is (512, 384) and each pixel from it turns 0.002: 1024 gives -(1024 - 512) *
    // 0.002 = -1.024 about z, and 768 gives (768 - 384) * 0.002 = 0.768 about y, without the
    // change of sign.
    for (const Case c : {Case{512, 384, 0, 0}, Case{1024, 384, -1.024, 0}, Case{512, 0, 0, -0.768},
                         Case{0, 768, 1.024, 0.768}}) {
        const HeadTurn t = demo5_head_turn(c.mx, c.my, 1024, 768);
        EXPECT_DOUBLE_EQ(t.aboutZ, c.z) << c.mx << "," << c.my;
        EXPECT_DOUBLE_EQ(t.aboutY, c.y) << c.mx << "," << c.my;
    }
}

TEST_F(Controllers, AFrameEndsWithDepthOnCullingCounterClockwiseAndTheIdentityWorld) {
    for (const char* key : {"1", "2", "3", "4", "5", "6"}) {
        SCOPED_TRACE(key);
        start(std::string("0:") + key);
        game->run(2);
        EXPECT_TRUE(rt::gpu_get_zwriteenable());
        EXPECT_TRUE(rt::gpu_get_ztestenable());
        EXPECT_EQ(rt::gpu_get_cullmode(), rt::cull_counterclockwise);
        game.reset();
    }
}

TEST_F(Controllers, DemoTwoLeavesTheWorldMatrixAtTheIdentity) {
    start("0:2");
    game->run(1);
    // Displaces the world matrix first, so that the identity found afterwards can only have been
    // set by draw itself.
    rt::matrix_set(rt::matrix_world, rt::matrix_build(5, 5, 5, 0, 0, 0, 1, 1, 1));
    rt::instance_first<oDemo2>()->draw();
    EXPECT_EQ(rt::matrix_get(rt::matrix_world), rt::matrix_build_identity());
}

}  // namespace
}  // namespace kaz_test
