/*
 * Turns the animation state chosen by the step code into a pose, then draws the player's shadow
 * and model with it. The cross-fade advances here, once per draw, and not in the step. Both
 * drawing parts place themselves by oMat and leave the world matrix at identity.
 */
#include <kaz/animation/sample_blend.h>
#include <kaz/animation/sample_create.h>
#include <kaz/model/draw.h>
#include <kaz/runtime/gpu/shader.h>
#include <kaz/runtime/gpu/state.h>
#include <kaz/runtime/numeric.h>
#include <kaz/shaders/programs.h>
#include "demo/demo6_globals.h"
#include "demo/demo6_player.h"

namespace {

void set_shadow_colour(double r, double g, double b, double a) {
    rt::shader_set_uniform_f(rt::shader_get_uniform(sh_shadow(), "Colour"), r, g, b, a);
}

}  // namespace

void oDemo6Player::draw() {
    if (model == -1) return;
    rt::gpu_set_tex_filter(true);

    // Cross-fade from the pose of the switch's moment into the new animation over four frames.
    if (rt::equal(animSwitchProgress, 0) && !rt::equal(prevAnimIndex, animIndex)) {
        // Still the last drawn pose, so it is saved before the new sample overwrites it.
        prevSample = sample;
        animSwitchProgress = 0.3;
    }
    sample = kaz_sample_create(model, static_cast<int>(animIndex), 0, animProgress);
    if (!rt::equal(animSwitchProgress, 0)) {
        sample = kaz_sample_blend(prevSample, sample, animSwitchProgress);
        // The weights run 0.3, 0.5, 0.7, 0.9; then 1.1 ends the fade. An animIndex that changes
        // meanwhile starts no second fade.
        animSwitchProgress += 0.2;
        if (rt::greater(animSwitchProgress, 1)) {
            animSwitchProgress = 0;
            prevAnimIndex = animIndex;
        }
    }

    // Comes before the model, so that the darkening does not fall on the player.
    draw_shadow();

    // oMat holds the collision sphere's centre, so the model is lowered by the radius along its
    // own up axis.
    rt::matrix_set(rt::matrix_world,
                   rt::matrix_multiply(rt::matrix_build(0, 0, -radius, 0, 0, 0, scale, scale, scale), oMat));
    kaz_model_draw(model, sample);
    rt::matrix_set(rt::matrix_world, rt::matrix_build_identity());
}

// Three passes of the cone: the first two leave alpha 0.5 where the ground lies inside the cone and 1
// elsewhere, the third darkens the colour by that alpha.
void oDemo6Player::draw_shadow() {
    rt::matrix_set(
        rt::matrix_world,
        rt::matrix_multiply(rt::matrix_build(0, 0, 0, 0, 0, 0, 13 * scale, 13 * scale, 20 * scale), oMat));
    rt::gpu_set_colorwriteenable(false, false, false, true);
    rt::gpu_set_zwriteenable(false);
    rt::shader_set(sh_shadow());
    rt::gpu_set_cullmode(rt::cull_counterclockwise);
    set_shadow_colour(1, 1, 1, 0.5);
    kaz_model_draw_basic(modShadow, rt::no_texture);
    rt::gpu_set_cullmode(rt::cull_clockwise);
    set_shadow_colour(1, 1, 1, 1);
    kaz_model_draw_basic(modShadow, rt::no_texture);
    // A black source adds nothing, which leaves the frame's colour times its alpha: at 0.5, 200
    // becomes 100.
    rt::gpu_set_blendmode_ext(rt::bm_src_colour, rt::bm_dest_alpha);
    set_shadow_colour(0, 0, 0, 1);
    rt::gpu_set_colorwriteenable(true, true, true, true);
    rt::gpu_set_cullmode(rt::cull_counterclockwise);
    kaz_model_draw_basic(modShadow, rt::no_texture);
    rt::gpu_set_blendmode(rt::bm_normal);
    rt::gpu_set_zwriteenable(true);
    rt::gpu_set_cullmode(rt::cull_counterclockwise);
    rt::shader_reset();
    rt::matrix_set(rt::matrix_world, rt::matrix_build_identity());
}
