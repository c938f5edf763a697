#pragma once
// Demo 6's player: a sphere that runs relative to the chase camera, triple-jumps, falls, lands and
// slides on the level, drawn as the character with cross-faded animations and a shadow cone.
#include <array>
#include <vector>

#include <kaz/runtime/game/instance.h>
#include <kaz/runtime/matrices.h>

class oDemo6Player : public rt::Instance {
  public:
    std::string_view object_name() const override { return "oDemo6Player"; }
    void create() override;
    // Movement, collision, facing and the choice of animation, once per frame.
    void step() override;
    // The cross-fade, the shadow cone's three passes and the skinned character.
    void draw() override;

    double animIndex = 0;
    double animProgress = 0;
    double animSpeed = 1;
    double animSwitchProgress = 0;
    double prevAnimIndex = 0;
    int model = -1;
    double jump = 0;
    double jumpNum = 0;
    double land = 0;
    std::vector<double> sample{};
    std::vector<double> prevSample{};
    double z = 0;
    double radius = 8;
    double scale = 1;
    rt::Matrix oMat{};
    rt::Matrix prevMat{};
    double ground = 0;
    double prevGround = 0;
    std::array<double, 3> spd{};
    double hInput = 0;
    double vInput = 0;
    double jumpInput = 0;
    double moveAcc = 0;
    double gravAcc = 0;
    rt::Matrix camMat = rt::matrix_build_identity();

  private:
    // The steps of step(), in order.
    void take_velocity();
    void take_off();
    void read_input();
    void accelerate();
    void collide_with_level();
    void face_the_motion();
    void advance_animation();
    void choose_animation();
    void draw_shadow();
};
