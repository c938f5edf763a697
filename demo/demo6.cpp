/*
 * Sets up the platformer room: it loads the models into globals, bakes the player's animations,
 * takes the lights from the level and creates the camera, level drawer and player instances. The
 * instances then do their own work, and the controller is left with the help text, the keys and
 * the clean-up. Drawing order is set by the depths given at creation.
 */
#include "demo/demo6.h"

#include <kaz/animation/animation_linearize.h>
#include <kaz/model/destroy.h>
#include <kaz/model/draw.h>
#include <kaz/model/light.h>
#include <kaz/model/model_load.h>
#include <kaz/model/node.h>
#include <kaz/model/texture_registry.h>
#include <kaz/runtime/game/game.h>
#include <kaz/runtime/game/keys.h>
#include <kaz/runtime/gpu/state.h>
#include <kaz/runtime/numeric.h>
#include "demo/controller_common.h"
#include "demo/demo6_camera.h"
#include "demo/demo6_globals.h"
#include "demo/demo6_player.h"

// Shared by the room's instances; the ids are valid from oDemo6::create until room_end destroys
// the models.
int modPlayer = -1;
int modShadow = -1;
int modLevel = -1;

namespace {

constexpr double kLevelDrawDepth = 100;  // greater than the players' 0

struct Bake {
    int animation;
    double frames;
};
// One entry per player animation, as its index and the frame count to bake it with; 2 and 3 get a
// single frame.
constexpr Bake kPlayerBakes[7] = {{0, 16}, {1, 16}, {2, 1}, {3, 1}, {4, 16}, {5, 4}, {6, 4}};

}  // namespace

void oDemo6::create() {
    demo::set_render_state();
    rt::game_set_speed(30, rt::gamespeed_fps);
    // The camera's own create() calls set_view_camera, which is why this controller does not.
    rt::instance_create_depth<oDemo6Camera>(0, 0, 1000);
    // The level draws before the player (greater depth first): the shadow cone's passes test against
    // the depth the level has laid, so the cone darkens the ground under the player. Drawn after the
    // player, the level would meet passes that had found an empty depth buffer and no shadow at all.
    rt::instance_create_depth<oDemo6Environment>(0, 0, kLevelDrawDepth);
    modPlayer = kaz_model_load("Demo 6/Orlaine.kaz");
    modShadow = kaz_model_load("Demo 6/ShadowCone.kaz");
    modLevel = kaz_model_load("Demo 6/LevelModel.kaz");
    for (const Bake& bake : kPlayerBakes) kaz_animation_linearize(modPlayer, bake.animation, 0, bake.frames);
    // Clears before adding, so lights left by an earlier room do not mix with the level's.
    kaz_light_clear();
    kaz_light_add_lights_from_model(modLevel);
    for (int i = 0; i < kaz_node_get_number(modLevel); ++i) {
        const auto name = kaz_node_get_name(modLevel, i);
        if (!name || *name != "Player") continue;
        auto* player = rt::instance_create_depth<oDemo6Player>(0, 0, 0);
        const kaz::RealArray* node = kaz_node_get_matrix(modLevel, i);
        // A node without a usable matrix leaves oMat as the player already had it.
        if (node && node->size() >= 16) std::copy(node->begin(), node->begin() + 16, player->oMat.begin());
        // Element 14 is the height. Node positions mark the ground, so the centre is raised by the
        // radius: with radius 8, a node at height 0 puts it at 8.
        player->oMat[14] += player->radius;
        // Copied after the raise, so the two matrices start equal, with no movement between them.
        player->prevMat = player->oMat;
        player->model = modPlayer;
    }
}

void oDemo6::room_end() {
    kaz_model_destroy(modPlayer);
    kaz_model_destroy(modShadow);
    kaz_model_destroy(modLevel);
    kaz_texture_delete_unused();
}

void oDemo6::draw_gui() {
    demo::draw_help_texts(
        {demo::fps_text(), "Demo 6. Press a number between 0 and 6 to switch between demos.",
         "Press H to unlimit FPS",
         "This demo shows how to make a simple third person platforming game\nIt combines level "
         "loading, collisions and interpolating between animations into one example."});
}

void oDemo6::key_press(int key) {
    if (key == rt::vk_escape) {
        rt::game_end();
    } else if (key == rt::ord('H')) {
        // At 30 the speed becomes 9999; at any other value it returns to 30.
        rt::game_set_speed(rt::equal(rt::game_get_speed(rt::gamespeed_fps), 30) ? 9999 : 30,
                           rt::gamespeed_fps);
    }
}

void oDemo6Environment::draw() {
    // Set on every draw, because draw_help_texts ends by turning counter-clockwise culling on.
    rt::gpu_set_cullmode(rt::cull_noculling);
    kaz_model_draw(modLevel);
}
