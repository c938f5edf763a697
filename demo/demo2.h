#pragma once
// Demo 2: the six material types side by side.
#include "runtime/game/instance.h"
#include "runtime/matrices.h"

class oDemo2 : public rt::Instance {
  public:
    std::string_view object_name() const override { return "oDemo2"; }
    void create() override;
    void step() override;
    void room_end() override;
    void draw() override;
    void draw_gui() override;

    rt::Matrix viewMat{};
    int mod1 = -1, mod2 = -1, mod3 = -1, mod4 = -1, mod5 = -1, mod6 = -1;
};
