#pragma once
// Demo 4: an animated model, its animation baked.
#include "demo/orbiting_controller.h"

class oDemo4 : public demo::OrbitingController {
  public:
    oDemo4();
    std::string_view object_name() const override { return "oDemo4"; }
    void create() override;
    void room_end() override;
    void draw() override;

    int modDragon = -1;
};
