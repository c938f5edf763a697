#pragma once
// Demo 1: a static model under an orbiting camera.
#include "runtime/game/instance.h"
#include "runtime/matrices.h"

class oDemo1 : public rt::Instance {
  public:
    std::string_view object_name() const override { return "oDemo1"; }
    void create() override;
    void step() override;
    void room_end() override;
    void draw() override;
    void draw_gui() override;

    rt::Matrix viewMat{};
    int modTree = -1;
};
