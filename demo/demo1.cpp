/*
 * Loads one model when the room starts, draws it on each draw event and frees it when the room
 * ends. The camera path and the help lines are plain settings passed to the base class.
 */
#include "demo/demo1.h"

#include <kaz/model/destroy.h>
#include <kaz/model/draw.h>
#include <kaz/model/model_load.h>
#include <kaz/model/texture_registry.h>
#include <kaz/runtime/game/game.h>
#include "demo/controller_common.h"

namespace {

constexpr demo::OrbitSettings kOrbit{{30, 0, 30},
                                     {0, 0, 10},
                                     true,
                                     "Demo 1. Press a number between 0 and 6 to switch between demos.",
                                     "This demo shows how to import and draw a static KAZ model"};

}  // namespace

oDemo1::oDemo1() : OrbitingController(kOrbit) {}

void oDemo1::create() {
    demo::set_render_state();
    rt::game_set_speed(9999, rt::gamespeed_fps);
    demo::set_view_camera();
    modTree = kaz_model_load("Demo 1/LowpolyTree.kaz");
    const double d[3] = {1, 1, -1};
    demo::set_directional_light(d);
}

void oDemo1::draw() {
    kaz_model_draw(modTree);
}

void oDemo1::room_end() {
    // The model goes before the texture sweep, so that textures only it used can count as unused.
    kaz_model_destroy(modTree);
    kaz_texture_delete_unused();
}
