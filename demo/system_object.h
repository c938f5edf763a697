#pragma once
// The persistent system object: sets the toolkit up once and switches between the demo rooms.
#include <kaz/runtime/game/instance.h>

class oSystem : public rt::Instance {
  public:
    oSystem() { persistent = true; }
    std::string_view object_name() const override { return "oSystem"; }
    // kaz_init, then the next room of the order (the first demo).
    void create() override;
    // Escape ends the game; 1 to 6 go to that demo's room (the one shown restarts).
    void key_press(int key) override;
};
