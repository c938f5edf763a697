#pragma once
// Demo 2: the six material types side by side.
#include "demo/orbiting_controller.h"

class oDemo2 : public demo::OrbitingController {
  public:
    oDemo2();
    std::string_view object_name() const override { return "oDemo2"; }
    void create() override;
    void room_end() override;
    void draw() override;

    int mod1 = -1, mod2 = -1, mod3 = -1, mod4 = -1, mod5 = -1, mod6 = -1;
};
