#pragma once
// Demo 5: a pose edited every frame so the character's head follows the mouse.
#include "animation/pose_edit.h"
#include "runtime/game/instance.h"
#include "runtime/matrices.h"

class oDemo5 : public rt::Instance {
  public:
    std::string_view object_name() const override { return "oDemo5"; }
    void create() override;
    void step() override;
    void room_end() override;
    void draw() override;
    void draw_gui() override;

    rt::Matrix viewMat{};
    int modOrlaine = -1;
    // What the last bone rotation left (pBind, rotationDQ, worldDQ, T, pT, Q); nothing reads it.
    KazPoseRotation rotationScratch{};
};

// The head's two turns for a mouse position: about z by -0.002 per pixel right of the room's centre,
// then about y by 0.002 per pixel below it.
struct HeadTurn {
    double aboutZ, aboutY;
};
HeadTurn demo5_head_turn(double mouseX, double mouseY, double roomWidth, double roomHeight);
