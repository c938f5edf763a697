/*
 * Keeps one global record of the draw state (culling, depth, blending, colour mask, filtering,
 * repeat) and passes it on to GL. The setters work without a context: they write the record, and
 * while a context is open the blend, depth, cull and mask part is sent again as a whole. Filter
 * and repeat take another path: they pick one of four sampler objects, which reaches GL at the
 * next bind_samplers, so create_state_objects has to run before that. Clearing overrides the masks
 * in GL for a moment and then restores them from the record.
 */
#include <kaz/runtime/gpu/state.h>

#include <array>

#include <kaz/runtime/gpu/context.h>
#include <kaz/runtime/gpu/internal.h>

namespace rt {
namespace {

// The member initialisers are the reset state: reset_render_state assigns a fresh RenderState, so
// a changed initialiser also changes what a reset gives.
struct RenderState {
    CullMode cull = CullMode::none;
    bool ztest = false;
    bool zwrite = false;
    bool blend = true;
    BlendFactor source = BlendFactor::src_alpha;
    BlendFactor destination = BlendFactor::inv_src_alpha;
    bool mask[4] = {true, true, true, true};
    bool linear = false;
    bool repeat = false;
};

RenderState g_state;
using SamplerObjects = std::array<std::array<gpu_detail::GlSampler, 2>, 2>;  // [linear][repeat]
// One sampler for each mix of filter and wrap; [1][0], for example, filters linearly and clamps.
SamplerObjects& g_samplers = gpu_detail::process_lifetime<SamplerObjects>();

GLenum gl_factor(BlendFactor f) {
    switch (f) {
        case BlendFactor::zero:
            return GL_ZERO;
        case BlendFactor::one:
            return GL_ONE;
        case BlendFactor::src_colour:
            return GL_SRC_COLOR;
        case BlendFactor::inv_src_colour:
            return GL_ONE_MINUS_SRC_COLOR;
        case BlendFactor::src_alpha:
            return GL_SRC_ALPHA;
        case BlendFactor::inv_src_alpha:
            return GL_ONE_MINUS_SRC_ALPHA;
        case BlendFactor::dest_alpha:
            return GL_DST_ALPHA;
        case BlendFactor::inv_dest_alpha:
            return GL_ONE_MINUS_DST_ALPHA;
        case BlendFactor::dest_colour:
            return GL_DST_COLOR;
        case BlendFactor::inv_dest_colour:
            return GL_ONE_MINUS_DST_COLOR;
        case BlendFactor::src_alpha_sat:
            return GL_SRC_ALPHA_SATURATE;
    }
    // Reached only by a value outside the enum, such as one cast from an int.
    return GL_ONE;
}

// Setters record the state; GL gets it now if a context is open, else when one opens.
void apply_if_open() {
    if (gpu_is_open()) gpu_detail::apply_render_state();
}

}  // namespace

namespace gpu_detail {

void apply_render_state() {
    // Targets hold the picture top row first, which mirrors GL's window y: a triangle that runs
    // counter-clockwise on screen is clockwise to GL, so GL's front faces (CCW) are the screen's
    // clockwise ones.
    if (g_state.cull == CullMode::none) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(g_state.cull == CullMode::counterclockwise ? GL_BACK : GL_FRONT);
    }
    if (g_state.ztest) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    // GL writes no depth while the depth test is disabled, so zwrite has an effect only together
    // with ztest.
    glDepthMask(g_state.zwrite ? GL_TRUE : GL_FALSE);
    if (g_state.blend) {
        glEnable(GL_BLEND);
        glBlendFunc(gl_factor(g_state.source), gl_factor(g_state.destination));
        glBlendEquation(GL_FUNC_ADD);
    } else {
        glDisable(GL_BLEND);
    }
    glColorMask(g_state.mask[0], g_state.mask[1], g_state.mask[2], g_state.mask[3]);
}

// Puts the same sampler on units 0 to unit_count - 1. A bound sampler object overrides the filter
// and wrap settings of the texture itself, so this must run again after a change of filter or
// repeat before a draw sees it.
void bind_samplers(int unit_count) {
    const GLuint sampler = g_samplers[g_state.linear ? 1 : 0][g_state.repeat ? 1 : 0].get();
    for (int unit = 0; unit < unit_count; ++unit) bind_sampler_unit(static_cast<GLuint>(unit), sampler);
}

void create_state_objects() {
    for (int linear = 0; linear < 2; ++linear) {
        for (int repeat = 0; repeat < 2; ++repeat) {
            GLuint s = 0;
            glCreateSamplers(1, &s);
            g_samplers[linear][repeat] = GlSampler(s);
            const GLint filter = linear ? GL_LINEAR : GL_NEAREST;
            const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
            glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, filter);
            glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, filter);
            glSamplerParameteri(s, GL_TEXTURE_WRAP_S, wrap);
            glSamplerParameteri(s, GL_TEXTURE_WRAP_T, wrap);
        }
    }
}

void destroy_state_objects() {
    g_samplers = SamplerObjects{};
}

void clear_framebuffer(GLuint framebuffer, const float rgba[4], bool depth) {
    // GL applies the write masks to clears too: with red switched off, the old red would survive
    // the clear. So the masks are opened first, whatever the record says.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearNamedFramebufferfv(framebuffer, GL_COLOR, 0, rgba);
    if (depth) {
        glDepthMask(GL_TRUE);
        // 1 is the far end of the depth range, so anything drawn afterwards passes the "less or
        // equal" test.
        const float one = 1.0f;
        glClearNamedFramebufferfv(framebuffer, GL_DEPTH, 0, &one);
    }
    // Puts the recorded masks back; without it later draws would write channels or depth that the
    // caller had switched off.
    apply_render_state();
}

void reset_render_state() {
    g_state = RenderState{};
    apply_if_open();
}

}  // namespace gpu_detail

void gpu_set_cullmode(CullMode mode) {
    const int m = static_cast<int>(mode);
    // An enum class variable can hold any int through a cast, so the number is checked before it
    // is stored.
    g_state.cull = (m == 1 || m == 2) ? mode : CullMode::none;
    apply_if_open();
}
CullMode gpu_get_cullmode() {
    return g_state.cull;
}

void gpu_set_ztestenable(bool enable) {
    g_state.ztest = enable;
    apply_if_open();
}
bool gpu_get_ztestenable() {
    return g_state.ztest;
}

void gpu_set_zwriteenable(bool enable) {
    g_state.zwrite = enable;
    apply_if_open();
}
bool gpu_get_zwriteenable() {
    return g_state.zwrite;
}

// With source colour 0.25, source alpha 1 and destination 0.8: normal gives 0.25, add 1.05 (stored
// as 1 in an 8-bit target), subtract 0.8 * 0.75 = 0.6, and max 0.25 + 0.6 = 0.85. A value outside
// the enum is taken as normal.
void gpu_set_blendmode(BlendMode mode) {
    switch (mode) {
        case BlendMode::add:
            gpu_set_blendmode_ext(bm_src_alpha, bm_one);
            break;
        case BlendMode::subtract:
            gpu_set_blendmode_ext(bm_zero, bm_inv_src_colour);
            break;
        case BlendMode::max:
            gpu_set_blendmode_ext(bm_src_alpha, bm_inv_src_colour);
            break;
        default:
            gpu_set_blendmode_ext(bm_src_alpha, bm_inv_src_alpha);
            break;
    }
}

void gpu_set_blendmode_ext(BlendFactor source, BlendFactor destination) {
    // Only the factors change; while blending is disabled they wait in the record until it is
    // enabled.
    g_state.source = source;
    g_state.destination = destination;
    apply_if_open();
}

void gpu_set_blendenable(bool enable) {
    g_state.blend = enable;
    apply_if_open();
}
bool gpu_get_blendenable() {
    return g_state.blend;
}

void gpu_set_colorwriteenable(bool red, bool green, bool blue, bool alpha) {
    g_state.mask[0] = red;
    g_state.mask[1] = green;
    g_state.mask[2] = blue;
    g_state.mask[3] = alpha;
    apply_if_open();
}

void gpu_set_tex_filter(bool linear) {
    g_state.linear = linear;
}
bool gpu_get_tex_filter() {
    return g_state.linear;
}
void gpu_set_texrepeat(bool repeat) {
    g_state.repeat = repeat;
}
bool gpu_get_texrepeat() {
    return g_state.repeat;
}

}  // namespace rt
