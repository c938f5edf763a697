/*
 * Animates a character whose head follows the mouse. Each draw creates a pose from the clock,
 * rotates the head bone in it, converts the pose to a sample and draws the model with that.
 */
#include "demo/demo5.h"

#include <kaz/animation/pose.h>
#include <kaz/animation/sample_from_pose.h>
#include <kaz/model/destroy.h>
#include <kaz/model/draw.h>
#include <kaz/model/model_load.h>
#include <kaz/model/texture_registry.h>
#include <kaz/runtime/game/game.h>
#include "demo/controller_common.h"

namespace {

// An index into the bones of this particular model; another rig would need its own number.
constexpr int kHeadBone = 14;

constexpr demo::OrbitSettings kOrbit{
    {30, 0, 15},
    {0, 0, 6},
    false,
    "Demo 5. Press a number between 0 and 6 to switch between demos.",
    "This demo shows how to modify a pose in real time before creating a sample.\nMove the "
    "mouse around to turn Orlaine's head!\nGenerating samples in real time like this is a "
    "powerful, but slow, feature."};

}  // namespace

// In a room 1000 by 600, a mouse at (750, 400) gives aboutZ = -0.002 * 250 = -0.5 and aboutY =
// 0.002 * 100 = 0.2. At the centre both are 0.
HeadTurn demo5_head_turn(double mouseX, double mouseY, double roomWidth, double roomHeight) {
    return {-0.002 * (mouseX - roomWidth / 2), 0.002 * (mouseY - roomHeight / 2)};
}

oDemo5::oDemo5() : OrbitingController(kOrbit) {}

void oDemo5::create() {
    const double d[3] = {-1, -1, -1};
    demo::set_directional_light(d);
    demo::set_render_state();
    rt::game_set_speed(9999, rt::gamespeed_fps);
    demo::set_view_camera();
    modOrlaine = kaz_model_load("Demo 5/Orlaine.kaz");
}

void oDemo5::draw() {
    // Made afresh on every draw, so the turns below do not add up from frame to frame.
    std::vector<double> pose = kaz_pose_create(modOrlaine, 0, 0, rt::current_time() / 1000);
    const HeadTurn turn = demo5_head_turn(rt::window_mouse_get_x(), rt::window_mouse_get_y(),
                                          rt::room_width(), rt::room_height());
    kaz_pose_rotate_bone_global(pose, kHeadBone, 0, 0, 1, turn.aboutZ, &rotationScratch);
    kaz_pose_rotate_bone_global(pose, kHeadBone, 0, 1, 0, turn.aboutY, &rotationScratch);
    // Has to follow both rotations, since the sample is built from the pose as it stands here.
    const std::vector<double> sample = kaz_sample_create_from_pose(pose);
    kaz_model_draw(modOrlaine, sample);
}

void oDemo5::room_end() {
    kaz_model_destroy(modOrlaine);
    kaz_texture_delete_unused();
}
