/*
 * Opens one demo room by its number key, plays a few inputs in it and checks that it stays open,
 * logs nothing but debug messages and draws enough pixels.
 */
#include "tests/demo/demo_fixture.h"

namespace kaz_test {
namespace {

class DemoRoomSmoke : public DemoGameTest, public ::testing::WithParamInterface<int> {};

TEST_P(DemoRoomSmoke, RunsWithoutErrorsAndDrawsSomething) {
    const int demo = GetParam();
    // For demo 3 this is "0:3,5-12:up,8:space"; the 20 frames below go past the last input.
    start("0:" + std::to_string(demo) + ",5-12:up,8:space");
    game->run(20);
    ASSERT_TRUE(game->running());
    EXPECT_EQ(game->room(), demo);
    EXPECT_EQ(error_count(), 0);
    for (const auto& e : log->entries()) {
        if (e.kind != rt::LogKind::debug) ADD_FAILURE() << e.text;
    }
    // More than the help texts alone would light.
    EXPECT_GT(lit_pixels(), 20000);
}

// The end of Range is left out: 1 to 6.
INSTANTIATE_TEST_SUITE_P(AllDemos, DemoRoomSmoke, ::testing::Range(1, 7),
                         [](const auto& info) { return "demo" + std::to_string(info.param); });

}  // namespace
}  // namespace kaz_test
