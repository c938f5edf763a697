#pragma once
// Demo 6's chase camera: follows the first player from behind and above, its orientation smoothed.
#include <kaz/runtime/game/instance.h>
#include <kaz/runtime/matrices.h>

class oDemo6Camera : public rt::Instance {
  public:
    std::string_view object_name() const override { return "oDemo6Camera"; }
    void create() override;
    // Smooths camMat toward the player's oMat and sets view 0's view matrix.
    void end_step() override;

    double ASPECT = 0;
    double FOV = 70;
    rt::Matrix camMat{};
    double xFrom = 0, yFrom = 0, zFrom = 0;
    double xTo = 0, yTo = 0, zTo = 0;
    rt::Matrix viewMat{};
};
