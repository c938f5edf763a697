/*
 * Checks the game's virtual clock, which moves by a computed amount for each frame and not by real
 * time, and the saving of chosen frames as pictures. A probe instance notes the time in each step,
 * and the tests compare its list with times worked out from the game speed or a fixed frame
 * length.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <kaz/runtime/gpu/context.h>
#include "tests/game/probe.h"
#include "tests/support/temp_dirs.h"

namespace kaz_test {
namespace {

// Notes current_time in every step.
class TimeProbe : public rt::Instance {
  public:
    std::string_view object_name() const override { return "time"; }
    void step() override { times.push_back(rt::current_time()); }
    std::vector<double> times;
};

rt::GameDef one_room_with_time_probe() {
    rt::GameDef def;
    def.rooms.push_back({"rm", 1024, 768, 0, {{-1, 0, 0, 0, [] { return std::make_unique<TimeProbe>(); }}}});
    return def;
}

TEST(VirtualClock, EachFrameAdvancesByOneOverTheGameSpeed) {
    rt::Game game(one_room_with_time_probe(), headless());
    ASSERT_TRUE(game.start());
    EXPECT_EQ(rt::game_get_speed(rt::gamespeed_fps), 30);
    game.run(3);
    // The third frame has already moved the clock on at the old speed, so the fourth step still
    // sees 100 ms. The new speed first shows in the fifth, 1000 / 9999 ms later.
    rt::game_set_speed(9999, rt::gamespeed_fps);
    game.run(2);
    const auto& t = rt::instance_first<TimeProbe>()->times;
    ASSERT_EQ(t.size(), 5u);
    EXPECT_DOUBLE_EQ(t[0], 0);
    EXPECT_DOUBLE_EQ(t[1], 1000.0 / 30);
    EXPECT_DOUBLE_EQ(t[2], 2000.0 / 30);
    EXPECT_DOUBLE_EQ(t[3], 3000.0 / 30);
    EXPECT_DOUBLE_EQ(t[4], 3000.0 / 30 + 1000.0 / 9999);
}

TEST(VirtualClock, AFrameTimeOfItsOwnIgnoresTheGameSpeed) {
    rt::HeadlessOptions options;
    // With a fixed length of 50 ms the later change to 9999 has no effect on the times.
    options.frameMs = 50;
    rt::Game game(one_room_with_time_probe(), rt::make_headless_backend(options));
    ASSERT_TRUE(game.start());
    game.run(2);
    rt::game_set_speed(9999, rt::gamespeed_fps);
    game.run(2);
    EXPECT_EQ(rt::instance_first<TimeProbe>()->times, (std::vector<double>{0, 50, 100, 150}));
    // Four frames make 200 ms, and the count stays 0 until a full second has passed.
    EXPECT_EQ(rt::fps(), 0);
    game.run(17);
    EXPECT_EQ(rt::fps(), 20);  // frames of the last virtual second
}

TEST(VirtualClock, SpeedInMicrosecondsPerFrame) {
    rt::Game game(one_room_with_time_probe(), headless());
    ASSERT_TRUE(game.start());
    // 1,000,000 microseconds divided by 20,000 for each frame gives 50 frames a second.
    rt::game_set_speed(20000, rt::gamespeed_microseconds);
    EXPECT_DOUBLE_EQ(rt::game_get_speed(rt::gamespeed_fps), 50);
    rt::game_set_speed(0, rt::gamespeed_fps);  // refused: a frame must take some time
    EXPECT_DOUBLE_EQ(rt::game_get_speed(rt::gamespeed_fps), 50);
}

TEST(VirtualClock, FpsCountsTheFramesOfTheLastSecond) {
    rt::Game game(one_room_with_time_probe(), headless());
    ASSERT_TRUE(game.start());
    // 29 frames at the default speed of 30 are about 967 ms; the next one completes the second.
    game.run(29);
    EXPECT_EQ(rt::fps(), 0);
    game.run(1);
    EXPECT_EQ(rt::fps(), 30);
}

TEST(Screenshots, ChosenFramesAreSavedAsPng) {
    // A folder of this test's own, so test runs side by side do not share it.
    const TempDirs dirs;
    const std::filesystem::path dir = dirs.save();
    rt::HeadlessOptions options;
    // Frames are numbered from 0, so four frames reach number 3.
    options.shots = {1, 3};
    options.shotDirectory = dir.string();
    rt::Game game(one_room_with_time_probe(), rt::make_headless_backend(options));
    ASSERT_TRUE(game.start());
    game.run(4);
    EXPECT_FALSE(std::filesystem::exists(dir / rt::screenshot_name(0)));
    EXPECT_TRUE(std::filesystem::exists(dir / rt::screenshot_name(1)));
    // Written out in full to fix the name's form: the number padded to five digits.
    EXPECT_TRUE(std::filesystem::exists(dir / "frame_00003.png"));
}

}  // namespace
}  // namespace kaz_test
