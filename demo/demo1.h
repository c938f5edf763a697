#pragma once
// Demo 1: a static model under an orbiting camera.
#include "demo/orbiting_controller.h"

class oDemo1 : public demo::OrbitingController {
  public:
    oDemo1();
    std::string_view object_name() const override { return "oDemo1"; }
    void create() override;
    void room_end() override;
    void draw() override;

    int modTree = -1;
};
