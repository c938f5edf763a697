#pragma once
// Demo 5: a pose edited every frame so the character's head follows the mouse.
#include <kaz/animation/pose_edit.h>
#include "demo/orbiting_controller.h"

class oDemo5 : public demo::OrbitingController {
  public:
    oDemo5();
    std::string_view object_name() const override { return "oDemo5"; }
    void create() override;
    void room_end() override;
    void draw() override;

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
