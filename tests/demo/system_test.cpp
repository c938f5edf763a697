/*
 * Drives the whole demo game with scripted keys and checks what its controlling object does:
 * starting, switching and restarting demos, ending the game and freeing resources. The tests look
 * at the room, the log, the toolkit's global lists and the live resource counts.
 */
#include <algorithm>

#include <kaz/model/globals.h>
#include <kaz/runtime/buffer.h>
#include <kaz/runtime/gpu/camera.h>
#include <kaz/runtime/gpu/texture.h>
#include <kaz/runtime/gpu/vertex.h>
#include "demo/demo1.h"
#include "demo/demo3.h"
#include "demo/rooms.h"
#include "tests/demo/demo_fixture.h"

namespace kaz_test {
namespace {

using SystemObject = DemoGameTest;

TEST_F(SystemObject, StartingShowsDemoOneWithTheToolkitSetUp) {
    start();
    EXPECT_EQ(game->room(), rm_demo1);
    // Starting enters the first room but runs no frame yet.
    EXPECT_EQ(game->frame(), 0);
    EXPECT_NE(rt::instance_first<oDemo1>(), nullptr);
    EXPECT_EQ(KAZ_modelList.size(), 1u);
    EXPECT_FALSE(KAZ_textureList.empty());
}

TEST_F(SystemObject, TheShownDemosKeyRestartsItWithItsModelsLoadedAnew) {
    // The first run covers frames 0 and 1 and opens demo 3; the second covers frames 2 and 3,
    // where the same key comes again.
    start("1:3,3:3");
    game->run(2);
    ASSERT_EQ(game->room(), rm_demo3);
    const std::vector<int> before = KAZ_modelList;
    log->clear();
    game->run(2);
    EXPECT_EQ(game->room(), rm_demo3);
    int destroyed = 0;
    for (const auto& e : log->entries()) destroyed += e.text.starts_with("Destroying KAZ model");
    EXPECT_EQ(destroyed, 8);
    ASSERT_EQ(KAZ_modelList.size(), 8u);
    // New ids throughout show that the models were loaded again and not kept.
    for (int id : KAZ_modelList) EXPECT_EQ(std::count(before.begin(), before.end(), id), 0) << id;
}

TEST_F(SystemObject, KeysWithoutAHandlerChangeNothing) {
    start("1:0,2:7,3:8,4:9,5:h,6:space");
    // A restart of the room would create a new controller with another id, even though the room
    // number stayed the same.
    const int controller = rt::instance_first<oDemo1>()->id;
    game->run(8);
    EXPECT_EQ(game->room(), rm_demo1);
    EXPECT_EQ(rt::instance_first<oDemo1>()->id, controller);
}

TEST_F(SystemObject, EscapeEndsTheGameAfterTheDemosRoomEnd) {
    start("2:4,5:esc");
    game->run(10);
    EXPECT_FALSE(game->running());
    // Escape comes in frame 5, which still counts, so the run stops at 6 of its 10 frames.
    EXPECT_EQ(game->frame(), 6);
    EXPECT_TRUE(KAZ_modelList.empty());
    EXPECT_TRUE(log->contains(rt::LogKind::debug, "Destroying KAZ model Dragon.kaz"));
}

TEST_F(SystemObject, DemoSixsAmbientColourOutlivesItsRoom) {
    start("1:6,4:1");
    game->run(6);
    EXPECT_EQ(game->room(), rm_demo1);
    ASSERT_EQ(KAZ_ambientColor.size(), 3u);
    // The level file holds 51, 102 and 153, which are 0.2, 0.4 and 0.6 of 255.
    EXPECT_NEAR(KAZ_ambientColor[0], 0.2, 1e-9);
    EXPECT_NEAR(KAZ_ambientColor[1], 0.4, 1e-9);
    EXPECT_NEAR(KAZ_ambientColor[2], 0.6, 1e-9);
}

TEST_F(SystemObject, SwitchingRoomsManyTimesLeavesNoResourceBehind) {
    std::string input;
    // Gives "2:1,4:2,6:3" and so on up to "40:2", one switch in each second frame, going through
    // the six demos in turn.
    for (int i = 0; i < 20; ++i) input += std::to_string(2 + 2 * i) + ":" + std::to_string(1 + i % 6) + ",";
    input += "42:1";
    start(input);
    // The counts are taken in demo 1 before the first key at frame 2. The last key, at frame 42,
    // returns to demo 1, so the same room is compared with itself.
    game->run(2);
    const int vertexBuffers = rt::vertex_buffer_live_count(), sprites = rt::sprite_live_count();
    const int buffers = rt::buffer_live_count(), cameras = rt::camera_live_count();
    game->run(42);
    EXPECT_EQ(game->room(), rm_demo1);
    EXPECT_EQ(rt::vertex_buffer_live_count(), vertexBuffers);
    EXPECT_EQ(rt::sprite_live_count(), sprites);
    EXPECT_EQ(rt::buffer_live_count(), buffers);
    EXPECT_EQ(rt::camera_live_count(), cameras);
}

}  // namespace
}  // namespace kaz_test
