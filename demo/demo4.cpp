/*
 * Plays one animation on a model by creating a sample from the clock at each draw and passing it
 * to the draw call. The animation is baked once in create(), so the per-frame work is only the
 * sampling.
 */
#include "demo/demo4.h"

#include <kaz/animation/animation_linearize.h>
#include <kaz/animation/sample_create.h>
#include <kaz/model/destroy.h>
#include <kaz/model/draw.h>
#include <kaz/model/model_load.h>
#include <kaz/model/texture_registry.h>
#include <kaz/runtime/game/game.h>
#include "demo/controller_common.h"

namespace {

constexpr demo::OrbitSettings kOrbit{
    {30, 0, 15},
    {0, 0, 6},
    true,
    "Demo 4. Press a number between 0 and 6 to switch between demos.",
    "This demo shows how to draw an animated model, as well as how to optimize animations"};

}  // namespace

oDemo4::oDemo4() : OrbitingController(kOrbit) {}

void oDemo4::create() {
    const double d[3] = {-1, -1, -1};
    demo::set_directional_light(d);
    demo::set_render_state();
    rt::game_set_speed(9999, rt::gamespeed_fps);
    demo::set_view_camera();
    modDragon = kaz_model_load("Demo 4/Dragon.kaz");
    // Needs the loaded model, and works on animation 0, the same one draw() samples.
    kaz_animation_linearize(modDragon, 0, 0, 16);
}

void oDemo4::draw() {
    // The clock sets the animation time, so playback speed does not depend on the frame rate: a
    // clock of 2500 gives 2.5.
    const std::vector<double> sample = kaz_sample_create(modDragon, 0, 0, rt::current_time() / 1000);
    kaz_model_draw(modDragon, sample);
}

void oDemo4::room_end() {
    kaz_model_destroy(modDragon);
    kaz_texture_delete_unused();
}
