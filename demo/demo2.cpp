/*
 * Loads six models, one per material type, and draws them as a grid by changing the world matrix
 * before each draw. The model ids live in separate fields, which create() fills and room_end()
 * releases.
 */
#include "demo/demo2.h"

#include <kaz/model/destroy.h>
#include <kaz/model/draw.h>
#include <kaz/model/model_load.h>
#include <kaz/model/texture_registry.h>
#include <kaz/runtime/game/game.h>
#include "demo/controller_common.h"
#include "demo/material_files.h"

namespace {

constexpr demo::OrbitSettings kOrbit{
    {8, 0, 3},
    {0, 0, 0},
    true,
    "Demo 2. Press a number between 0 and 6 to switch between demos.",
    "This demo displays different kinds of materials that the KAZ system supports. \nThe "
    "materials have been defined in the KAZ model tool, and can not be edited in real time"};

}  // namespace

oDemo2::oDemo2() : OrbitingController(kOrbit) {}

void oDemo2::create() {
    demo::set_render_state();
    rt::game_set_speed(9999, rt::gamespeed_fps);
    demo::set_view_camera();
    // The pointers let one loop fill the named fields in kMaterialFiles order: mod1 gets entry 0
    // and mod6 entry 5.
    int* const models[6] = {&mod1, &mod2, &mod3, &mod4, &mod5, &mod6};
    for (int k = 0; k < 6; ++k) *models[k] = kaz_model_load(demo::kMaterialFiles[k]);
    const double d[3] = {1, 1, -1};
    demo::set_directional_light(d);
}

void oDemo2::draw() {
    struct Placed {
        int model;
        double x, y;
    };
    // Three columns 3 apart in x and two rows 4 apart in y, centred on the origin that the camera
    // looks at.
    const Placed grid[6] = {{mod1, -3, -2}, {mod2, 0, -2}, {mod3, 3, -2},
                            {mod4, -3, 2},  {mod5, 0, 2},  {mod6, 3, 2}};
    for (const Placed& p : grid) {
        rt::matrix_set(rt::matrix_world, rt::matrix_build(p.x, p.y, 0, 0, 0, 0, 1, 1, 1));
        kaz_model_draw(p.model);
    }
    // The world matrix outlives this call; without the reset, whatever is drawn next would be
    // shifted by the last cell's (3, 2).
    rt::matrix_set(rt::matrix_world, rt::matrix_build(0, 0, 0, 0, 0, 0, 1, 1, 1));
}

void oDemo2::room_end() {
    for (int model : {mod1, mod2, mod3, mod4, mod5, mod6}) kaz_model_destroy(model);
    kaz_texture_delete_unused();
}
