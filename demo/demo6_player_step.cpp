#include <kaz/animation/animation_lookup.h>
#include <kaz/animation/sample_create.h>
#include <kaz/collision/avoid_slope.h>
#include <kaz/collision/cast_ray.h>
#include <kaz/math/matrix.h>
#include <kaz/runtime/game/game.h>
#include <kaz/runtime/game/keys.h>
#include <kaz/runtime/numeric.h>
#include "demo/demo6_camera.h"
#include "demo/demo6_globals.h"
#include "demo/demo6_player.h"

namespace {

// Truth tests take a value above 0.5 as true; the other comparisons below use the tolerance of 1e-10
// (rt::equal, rt::greater), as the game's reals compare.
bool truth(double v) {
    return v > 0.5;
}

}  // namespace

void oDemo6Player::create() {
    animIndex = 0;
    animProgress = 0;
    animSpeed = 1;
    animSwitchProgress = 0;
    prevAnimIndex = animIndex;
    model = modPlayer;
    jump = 0;
    jumpNum = 0;
    land = 0;
    sample = kaz_sample_create(model, 0, 0, 0);
    prevSample = sample;
    z = 0;
    radius = 8;
    scale = 1;
    oMat = rt::matrix_build(x, y, z, 0, 0, 0, 1, 1, 1);
    prevMat = oMat;
    ground = 0;
    prevGround = ground;
    spd = {0, 0, 0};
}

void oDemo6Player::step() {
    take_velocity();
    if (truth(ground) && truth(jumpInput)) take_off();
    for (int i = 0; i < 3; ++i) oMat[12 + i] += spd[i];
    read_input();
    accelerate();
    collide_with_level();
    face_the_motion();
    x = oMat[12];
    y = oMat[13];
    z = oMat[14];
    advance_animation();
    choose_animation();
}

// Velocity from the last two positions (position Verlet), damped harder on the ground.
void oDemo6Player::take_velocity() {
    for (int i = 0; i < 3; ++i) spd[i] = oMat[12 + i] - prevMat[12 + i];
    prevMat = oMat;
    spd[0] *= 0.8 + 0.12 * !truth(ground);
    spd[1] *= 0.8 + 0.12 * !truth(ground);
    spd[2] *= 0.98;
}

// The next jump of the series: its animation, and an upward speed that replaces the vertical one.
void oDemo6Player::take_off() {
    animIndex = kaz_animation_get_index(model, "Jump" + rt::string(jumpNum + 1));
    animSpeed = 0.03;
    spd[2] = 9 + jumpNum * 3;
    jump = 1;
    jumpNum = rt::mod(jumpNum + 1, 3);
    // Only a run (the forward key held at take-off) carries the series on to the next jump.
    if (!truth(vInput)) jumpNum = 0;
    animProgress = 0;
}

// The arrow keys as a direction of at most unit length, and whether space is held.
void oDemo6Player::read_input() {
    hInput = static_cast<double>(rt::keyboard_check(rt::vk_right)) -
             static_cast<double>(rt::keyboard_check(rt::vk_left));
    vInput = static_cast<double>(rt::keyboard_check(rt::vk_up)) -
             static_cast<double>(rt::keyboard_check(rt::vk_down));
    const double n = std::max(rt::point_distance(0, 0, hInput, vInput), 1.0);
    hInput /= n;
    vInput /= n;
    jumpInput = rt::keyboard_check(rt::vk_space);
}

// The input pushes along the chase camera's axes, weaker in the air; gravity pulls along her own up.
void oDemo6Player::accelerate() {
    moveAcc = 0.8 - 0.4 * !truth(ground);
    // A room without a camera keeps the last orientation read.
    if (const oDemo6Camera* camera = rt::instance_first<oDemo6Camera>()) camMat = camera->camMat;
    for (int i = 0; i < 3; ++i) oMat[12 + i] += moveAcc * (camMat[i] * vInput + camMat[4 + i] * hInput);

    gravAcc = 0.8;
    for (int i = 0; i < 3; ++i) oMat[12 + i] -= oMat[8 + i] * gravAcc;
}

// The move stops short of the first triangle it crosses, then the sphere is pushed out of the level.
// A push from below that is steep enough to stand on is ground; any other touch ends the jump series.
void oDemo6Player::collide_with_level() {
    const kaz::RealArray e =
        kaz_collision_cast_ray(modLevel, prevMat[12], prevMat[13], prevMat[14], oMat[12], oMat[13], oMat[14]);
    for (int i = 0; i < 3; ++i) oMat[12 + i] = prevMat[12 + i] + (e[i] - prevMat[12 + i]) * 0.99;

    const kaz::RealArray r = kaz_collision_avoid_slope(modLevel, oMat[12], oMat[13], oMat[14], radius,
                                                       oMat[8], oMat[9], oMat[10], 0.75, 0.85);
    prevGround = ground;
    ground = 0;
    if (!truth(r[6])) return;
    for (int i = 0; i < 3; ++i) oMat[12 + i] = r[i];
    if (rt::greater(r[5], 0.8)) {
        ground = 1;
        if (!truth(prevGround)) {
            land = 1;
            jump = 0;
            animProgress = 0;
        }
    } else {
        jump = 0;
        jumpNum = 0;
    }
}

// The facing turns toward the damped velocity, about the player's own up axis.
void oDemo6Player::face_the_motion() {
    const double l = 2 * rt::point_distance_3d(0, 0, 0, spd[0], spd[1], spd[2]);
    if (!rt::greater(l, 0)) return;
    for (int i = 0; i < 3; ++i) oMat[i] += spd[i] / l;
    kaz_matrix_orthogonalize_up(oMat);
}

// A jump or a landing ends when its animation has played through once.
void oDemo6Player::advance_animation() {
    animProgress += animSpeed;
    if (rt::greater(animProgress, 1)) {
        if (truth(jump)) jump = 0;
        if (truth(land)) land = 0;
    }
    animProgress = rt::frac(animProgress);
}

void oDemo6Player::choose_animation() {
    if (!truth(ground)) {
        if (!truth(jump)) {
            animIndex = kaz_animation_get_index(model, "Fall");
            animSpeed = 0.06;
            animSwitchProgress = 1;
        }
        return;
    }
    if (truth(land)) {
        animIndex = kaz_animation_get_index(model, "Land");
        animSpeed = 0.3;
    } else if (rt::equal(hInput, 0) && rt::equal(vInput, 0)) {
        animIndex = kaz_animation_get_index(model, "Idle");
        animSpeed = 0.03;
    } else {
        animIndex = kaz_animation_get_index(model, "Run");
        animSpeed = rt::point_distance(0, 0, spd[0], spd[1]) * 0.02;
    }
}
