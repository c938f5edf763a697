#include "demo/demo1.h"

#include "demo/controller_common.h"
#include "math/vector.h"
#include "model/destroy.h"
#include "model/draw.h"
#include "model/light.h"
#include "model/model_load.h"
#include "model/texture_registry.h"
#include "runtime/game/game.h"

void oDemo1::create() {
    demo::set_render_state();
    rt::game_set_speed(9999, rt::gamespeed_fps);
    demo::set_view_camera();
    modTree = kaz_model_load("Demo 1/LowpolyTree.kaz");
    kaz_light_clear();
    const double d[3] = {1, 1, -1};
    const double white[3] = {1, 1, 1};
    kaz_light_add_direction(kaz_vector_normalize(d), white, 1);
}

void oDemo1::step() {
    const double eye[3] = {30, 0, 30};
    const double target[3] = {0, 0, 10};
    viewMat = demo::orbit_view(eye, rt::current_time() / 1000, target);
}

void oDemo1::draw() {
    kaz_model_draw(modTree);
}

void oDemo1::draw_gui() {
    demo::draw_help_texts({demo::fps_text(),
                           "Demo 1. Press a number between 0 and 6 to switch between demos.",
                           "This demo shows how to import and draw a static KAZ model"});
}

void oDemo1::room_end() {
    kaz_model_destroy(modTree);
    kaz_texture_delete_unused();
}
