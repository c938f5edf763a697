#pragma once
// Render state. Defaults (after gpu_reset_state): no culling, depth test and depth write off, blend
// mode normal, all colour channels written, nearest filtering, no texture repeat (coordinates clamp).
//
// Cull modes are as seen in the picture (rows top first): clockwise culls triangles whose corners
// run clockwise on screen, counterclockwise those that run counter-clockwise.
#include <kaz/runtime/gpu/handles.h>

namespace rt {

enum class CullMode { none = 0, clockwise = 1, counterclockwise = 2 };
inline constexpr CullMode cull_noculling = CullMode::none;
inline constexpr CullMode cull_clockwise = CullMode::clockwise;
inline constexpr CullMode cull_counterclockwise = CullMode::counterclockwise;

void gpu_set_cullmode(CullMode mode);  // a value outside the three is taken as none
CullMode gpu_get_cullmode();

void gpu_set_ztestenable(bool enable);  // depth test "less or equal"
bool gpu_get_ztestenable();
void gpu_set_zwriteenable(bool enable);
bool gpu_get_zwriteenable();

// Blend modes: normal = (src alpha, inv src alpha), add = (src alpha, one),
// subtract = (zero, inv src colour), max = (src alpha, inv src colour). The same factors apply to
// the colour and alpha channels.
enum class BlendMode { normal, add, subtract, max };
inline constexpr BlendMode bm_normal = BlendMode::normal;
inline constexpr BlendMode bm_add = BlendMode::add;
inline constexpr BlendMode bm_subtract = BlendMode::subtract;
inline constexpr BlendMode bm_max = BlendMode::max;

enum class BlendFactor {
    zero,
    one,
    src_colour,
    inv_src_colour,
    src_alpha,
    inv_src_alpha,
    dest_alpha,
    inv_dest_alpha,
    dest_colour,
    inv_dest_colour,
    src_alpha_sat,
};
inline constexpr BlendFactor bm_zero = BlendFactor::zero;
inline constexpr BlendFactor bm_one = BlendFactor::one;
inline constexpr BlendFactor bm_src_colour = BlendFactor::src_colour;
inline constexpr BlendFactor bm_inv_src_colour = BlendFactor::inv_src_colour;
inline constexpr BlendFactor bm_src_alpha = BlendFactor::src_alpha;
inline constexpr BlendFactor bm_inv_src_alpha = BlendFactor::inv_src_alpha;
inline constexpr BlendFactor bm_dest_alpha = BlendFactor::dest_alpha;
inline constexpr BlendFactor bm_inv_dest_alpha = BlendFactor::inv_dest_alpha;
inline constexpr BlendFactor bm_dest_colour = BlendFactor::dest_colour;
inline constexpr BlendFactor bm_inv_dest_colour = BlendFactor::inv_dest_colour;
inline constexpr BlendFactor bm_src_alpha_sat = BlendFactor::src_alpha_sat;
inline constexpr BlendFactor bm_src_color = BlendFactor::src_colour;
inline constexpr BlendFactor bm_inv_src_color = BlendFactor::inv_src_colour;
inline constexpr BlendFactor bm_dest_color = BlendFactor::dest_colour;
inline constexpr BlendFactor bm_inv_dest_color = BlendFactor::inv_dest_colour;

void gpu_set_blendmode(BlendMode mode);
void gpu_set_blendmode_ext(BlendFactor source, BlendFactor destination);
// Blending on or off altogether (on by default).
void gpu_set_blendenable(bool enable);
bool gpu_get_blendenable();

void gpu_set_colorwriteenable(bool red, bool green, bool blue, bool alpha);
inline void gpu_set_colourwriteenable(bool r, bool g, bool b, bool a) {
    gpu_set_colorwriteenable(r, g, b, a);
}

// Linear (true) or nearest filtering, for every texture sampled.
void gpu_set_tex_filter(bool linear);
bool gpu_get_tex_filter();
// Repeat (true) or clamp texture coordinates outside 0..1, for every texture sampled.
void gpu_set_texrepeat(bool repeat);
bool gpu_get_texrepeat();

}  // namespace rt
