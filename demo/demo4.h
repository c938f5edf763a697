#pragma once
// Demo 4: an animated model, its animation baked.
#include "runtime/game/instance.h"
#include "runtime/matrices.h"

class oDemo4 : public rt::Instance {
  public:
    std::string_view object_name() const override { return "oDemo4"; }
    void create() override;
    void step() override;
    void room_end() override;
    void draw() override;
    void draw_gui() override;

    rt::Matrix viewMat{};
    int modDragon = -1;
};
