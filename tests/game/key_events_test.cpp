/*
 * Checks how rt::KeyEvents folds a stream of key_down and key_up calls into the pressed and down
 * arrays of an rt::InputFrame. Each story feeds its events frame by frame into one KeyEvents
 * object, and end_frame writes the state that is then compared. A key's state carries over from
 * one frame to the next, so the frames of a story only make sense in order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <kaz/runtime/game/key_events.h>

namespace kaz_test {
namespace {

// One frame's events for key A: 'd' down, 'u' up, in order.
struct KeyFrame {
    std::string events;
    bool pressed;
    bool held;
};

struct KeyStory {
    const char* name;
    std::vector<KeyFrame> frames;
};

TEST(KeyEvents, PressesAndReleasesCountInTheOrderTheyCame) {
    const KeyStory stories[] = {
        {"a tap inside one frame", {{"du", true, false}, {"", false, false}}},
        {"a key held over frames", {{"d", true, true}, {"", false, true}, {"u", false, false}}},
        {"auto-repeat of a held key", {{"d", true, true}, {"d", false, true}, {"dd", false, true}}},
        {"released and pressed again in one frame", {{"d", true, true}, {"ud", true, true}}},
        {"two taps in one frame", {{"dudu", true, false}}},
        {"a release without a press", {{"u", false, false}}},
    };
    for (const KeyStory& story : stories) {
        // Made anew for each story, so a key left down by one story cannot reach the next. Within
        // a story the same frame is reused, so end_frame must also clear old flags: "du" then ""
        // expects pressed to be true, then false.
        rt::KeyEvents keys;
        rt::InputFrame frame;
        for (std::size_t f = 0; f < story.frames.size(); ++f) {
            for (char e : story.frames[f].events) e == 'd' ? keys.key_down('A') : keys.key_up('A');
            keys.end_frame(frame);
            EXPECT_EQ(frame.pressed['A'], story.frames[f].pressed) << story.name << ", frame " << f;
            EXPECT_EQ(frame.down['A'], story.frames[f].held) << story.name << ", frame " << f;
            EXPECT_FALSE(frame.pressed['B']) << story.name;
        }
    }
}

TEST(KeyEvents, KeysOutsideTheRangeAreIgnored) {
    rt::KeyEvents keys;
    for (int key : {-1, rt::kKeyCount, 100000}) {
        keys.key_down(key);
        keys.key_up(key);
    }
    rt::InputFrame frame;
    keys.end_frame(frame);
    for (int key = 0; key < rt::kKeyCount; ++key) EXPECT_FALSE(frame.pressed[key] || frame.down[key]) << key;
}

}  // namespace
}  // namespace kaz_test
