#pragma once
// The keyboard between two frames, taken from its press and release events in the order they came:
// which keys are held at the end, and which went down at all, so a tap shorter than a frame still
// counts as a press.
#include <array>

#include <kaz/runtime/game/backend.h>
#include <kaz/runtime/game/keys.h>

namespace rt {

class KeyEvents {
  public:
    // A key going down while it is held (the auto-repeat of a held key) is not a new press. Keys
    // outside 0 .. kKeyCount - 1 are ignored.
    void key_down(int key);
    void key_up(int key);
    // Writes the held and the pressed keys into `frame` and begins the next frame with no presses.
    void end_frame(InputFrame& frame);

  private:
    std::array<bool, kKeyCount> down_{};
    std::array<bool, kKeyCount> pressed_{};
};

}  // namespace rt
