/*
 * Checks the text form of input scripts and how a running game uses them. The parser is tested
 * first on its own; then scripts drive headless games, where an instance records its key events
 * and the held state of space, and the mouse position is read after single frames.
 */
#include <gtest/gtest.h>

#include "tests/game/probe.h"

namespace kaz_test {
namespace {

TEST(InputScriptText, ParsesPressesHoldsAndMouse) {
    std::string error;
    // One entry of each kind: a single frame, a range that includes both ends, a mouse position, a
    // named key, a key code and a letter. Code 72 and the small "h" both mean 'H'.
    const auto script = rt::InputScript::parse("2:3, 4-6:right,5:mouse=1024/0, 7:esc,8:#72,9:h", &error);
    ASSERT_TRUE(script) << error;
    EXPECT_TRUE(script->key_down(2, '3'));
    EXPECT_FALSE(script->key_down(3, '3'));
    for (int f : {4, 5, 6}) EXPECT_TRUE(script->key_down(f, rt::vk_right)) << f;
    EXPECT_FALSE(script->key_down(7, rt::vk_right));
    EXPECT_TRUE(script->key_down(7, rt::vk_escape));
    EXPECT_TRUE(script->key_down(8, 'H'));
    EXPECT_TRUE(script->key_down(9, 'H'));
    // Before the first mouse entry the pointer is in the middle of 1024 by 768. From frame 5 it
    // stays where that entry put it, as frame 100 shows.
    EXPECT_EQ(script->mouse_x(4), 512);
    EXPECT_EQ(script->mouse_y(4), 384);
    EXPECT_EQ(script->mouse_x(5), 1024);
    EXPECT_EQ(script->mouse_y(100), 0);
}

TEST(InputScriptText, RefusesMalformedEntries) {
    // In turn: no colon, a frame that is no number, a range running backwards, an unknown key, a
    // mouse entry without y, a negative frame and a key code out of range.
    for (const char* text : {"3", "x:1", "5-2:1", "1:nokey", "1:mouse=3", "-1:1", "1:#300"}) {
        std::string error;
        EXPECT_FALSE(rt::InputScript::parse(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    // An empty text is a valid script without input.
    EXPECT_TRUE(rt::InputScript::parse(""));
}

// Counts key presses per key; reads keyboard_check of space in every step.
class KeyCounter : public rt::Instance {
  public:
    std::string_view object_name() const override { return "counter"; }
    void key_press(int key) override { presses.push_back(key); }
    void step() override { spaceHeld.push_back(rt::keyboard_check(rt::vk_space)); }
    std::vector<int> presses;
    std::vector<bool> spaceHeld;
};

TEST(KeyPresses, RunOncePerPressWhileHeldAndAgainOnANewPress) {
    rt::GameDef def;
    def.rooms.push_back({"rm", 1024, 768, 0, {{-1, 0, 0, 0, [] { return std::make_unique<KeyCounter>(); }}}});
    // Entries need not be in frame order. Space goes down in frames 1 and 6 and the 1 key in frame
    // 2, which makes three presses, though space is held for five frames.
    rt::Game game(def, headless(*rt::InputScript::parse("1-4:space,6:space,2:1")));
    ASSERT_TRUE(game.start());
    game.run(8);
    auto* counter = rt::instance_first<KeyCounter>();
    EXPECT_EQ(counter->presses, (std::vector<int>{rt::vk_space, '1', rt::vk_space}));
    EXPECT_EQ(counter->spaceHeld, (std::vector<bool>{false, true, true, true, true, false, true, false}));
}

TEST(Mouse, FollowsTheScript) {
    rt::GameDef def;
    def.rooms.push_back({"rm", 1024, 768, 0, {}});
    rt::Game game(def, headless(*rt::InputScript::parse("1:mouse=10/20")));
    ASSERT_TRUE(game.start());
    // Frame 0 comes before the entry and still has the middle position; frame 1 moves the pointer.
    game.run_frame();
    EXPECT_EQ(rt::window_mouse_get_x(), 512);
    game.run_frame();
    EXPECT_EQ(rt::window_mouse_get_x(), 10);
    EXPECT_EQ(rt::window_mouse_get_y(), 20);
}

}  // namespace
}  // namespace kaz_test
