/*
 * Drives a game in a real SDL window, checking how queued keyboard events reach its objects and
 * that chosen frames are saved as screenshots. Key events are pushed into SDL's queue between
 * calls of run_frame, and a KeyCounter in the room records what each frame made of them. Both
 * tests are skipped where there is no display or the window does not open.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>

#include <kaz/runtime/game/game.h>
#include "tests/support/temp_dirs.h"

namespace kaz_test {
namespace {

// presses grows by one entry per key press event, spaceHeld by one per step, so the index into
// spaceHeld is the frame number.
class KeyCounter : public rt::Instance {
  public:
    std::string_view object_name() const override { return "counter"; }
    void key_press(int key) override { presses.push_back(key); }
    void step() override { spaceHeld.push_back(rt::keyboard_check(rt::vk_space)); }
    std::vector<int> presses;
    std::vector<bool> spaceHeld;
};

// Tells only that a display is named in the environment. Opening the window can still fail, so the
// tests check start() as well.
bool have_display() {
    return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
}

rt::GameDef one_room_with_a_key_counter() {
    rt::GameDef def;
    def.rooms.push_back({"rm", 1024, 768, 0, {{-1, 0, 0, 0, [] { return std::make_unique<KeyCounter>(); }}}});
    return def;
}

// SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a negative
// number on error. A failed ASSERT leaves only this helper; the calling test is marked as failed
// but goes on.
void push_key(Uint32 type, SDL_Keycode key) {
    SDL_Event event{};
    event.type = type;
    event.key.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

// The window's keyboard arrives as SDL events between frames; a tap whose press and release both
// come before the next frame is still one key press. Runs where a display exists (under xvfb-run).
TEST(WindowKeys, ATapBetweenTwoFramesIsAKeyPress) {
    if (!have_display()) GTEST_SKIP() << "no display";
    rt::Game game(one_room_with_a_key_counter(), rt::make_window_backend("kaz key test"));
    if (!game.start()) GTEST_SKIP() << "no window could be opened";
    rt::game_set_speed(1000, rt::gamespeed_fps);
    push_key(SDL_KEYDOWN, SDLK_3);
    push_key(SDL_KEYUP, SDLK_3);
    game.run_frame();
    push_key(SDL_KEYDOWN, SDLK_SPACE);
    game.run_frame();
    push_key(SDL_KEYDOWN, SDLK_SPACE);  // auto-repeat while held
    game.run_frame();
    // Space is still down from the frames before, so up, down, up is a new press that ends
    // released: one more vk_space in presses, but false in spaceHeld. Escape is pushed later yet
    // comes first in the expected list, its code 27 being below 32 for space.
    push_key(SDL_KEYUP, SDLK_SPACE);
    push_key(SDL_KEYDOWN, SDLK_SPACE);
    push_key(SDL_KEYUP, SDLK_SPACE);
    push_key(SDL_KEYDOWN, SDLK_ESCAPE);
    push_key(SDL_KEYUP, SDLK_ESCAPE);
    game.run_frame();
    const auto* counter = rt::instance_first<KeyCounter>();
    ASSERT_NE(counter, nullptr);
    // Within a frame the key presses run in key-code order.
    EXPECT_EQ(counter->presses, (std::vector<int>{'3', rt::vk_space, rt::vk_escape, rt::vk_space}));
    EXPECT_EQ(counter->spaceHeld, (std::vector<bool>{false, true, true, false}));
}

TEST(WindowScreenshots, TheChosenFramesAreSavedAsPng) {
    if (!have_display()) GTEST_SKIP() << "no display";
    const TempDirs dirs;
    const std::filesystem::path dir = dirs.save();
    {
        // Of the frames 0 to 2 that run(3) plays, only frame 1 is chosen, so frame 0 must leave no
        // file. The game is destroyed at the end of this scope, before the files are looked for.
        rt::Game game(one_room_with_a_key_counter(),
                      rt::make_window_backend("kaz shot test", {1}, dir.string()));
        if (!game.start()) GTEST_SKIP() << "no window could be opened";
        rt::game_set_speed(1000, rt::gamespeed_fps);
        game.run(3);
    }
    EXPECT_FALSE(std::filesystem::exists(dir / rt::screenshot_name(0)));
    EXPECT_TRUE(std::filesystem::exists(dir / rt::screenshot_name(1)));
}

}  // namespace
}  // namespace kaz_test
