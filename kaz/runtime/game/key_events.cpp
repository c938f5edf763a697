/*
 * Folds key events into two flag arrays: presses are cleared at every frame hand-over, while held
 * flags last until the key's release arrives.
 */
#include <kaz/runtime/game/key_events.h>

namespace rt {
namespace {

bool known(int key) {
    return key >= 0 && key < kKeyCount;
}

}  // namespace

void KeyEvents::key_down(int key) {
    if (!known(key)) return;
    if (!down_[key]) pressed_[key] = true;
    down_[key] = true;
}

void KeyEvents::key_up(int key) {
    if (known(key)) down_[key] = false;
}

void KeyEvents::end_frame(InputFrame& frame) {
    frame.down = down_;
    frame.pressed = pressed_;
    pressed_.fill(false);
}

}  // namespace rt
