#pragma once
// 2-D drawing into the current target, through the current world, view and projection matrices (in
// pixels, y down, while a surface is the target or during the GUI pass), with the default shader
// unless another is set, and the current render state.
#include <kaz/runtime/gpu/handles.h>
#include <kaz/runtime/gpu/vertex.h>

namespace rt {

// Colours are r + 256 g + 65536 b (each 0..255).
constexpr int make_colour_rgb(int r, int g, int b) {
    return (r & 255) | ((g & 255) << 8) | ((b & 255) << 16);
}
constexpr int make_color_rgb(int r, int g, int b) {
    return make_colour_rgb(r, g, b);
}
constexpr int colour_get_red(int c) {
    return c & 255;
}
constexpr int colour_get_green(int c) {
    return (c >> 8) & 255;
}
constexpr int colour_get_blue(int c) {
    return (c >> 16) & 255;
}

inline constexpr int c_black = 0x000000;
inline constexpr int c_white = 0xFFFFFF;
inline constexpr int c_red = 0x0000FF;
inline constexpr int c_lime = 0x00FF00;
inline constexpr int c_blue = 0xFF0000;
inline constexpr int c_yellow = 0x00FFFF;
inline constexpr int c_aqua = 0xFFFF00;
inline constexpr int c_fuchsia = 0xFF00FF;
inline constexpr int c_gray = 0x808080;
inline constexpr int c_grey = c_gray;

// Clears the whole current target (ignoring the colour-write mask) and its depth buffer (to 1).
void draw_clear(int colour);
void draw_clear_alpha(int colour, double alpha);

// The draw colour tints primitives, rectangles, lines and text; sprites and surfaces are drawn in their
// own colours. The draw alpha applies to all of them. Default white, alpha 1.
void draw_set_colour(int colour);
inline void draw_set_color(int colour) {
    draw_set_colour(colour);
}
int draw_get_colour();
void draw_set_alpha(double alpha);
double draw_get_alpha();

// Sub-image 0 with its origin at (x, y), one texel per pixel.
void draw_sprite(Sprite sprite, int subimage, double x, double y);
void draw_sprite_stretched(Sprite sprite, int subimage, double x, double y, double w, double h);
void draw_surface(Surface surface, double x, double y);
void draw_surface_stretched(Surface surface, double x, double y, double w, double h);
// Filled, or as a one-pixel outline.
void draw_rectangle(double x1, double y1, double x2, double y2, bool outline);
void draw_line(double x1, double y1, double x2, double y2);

// Primitives vertex by vertex, in the draw colour and alpha unless given. Drawn at
// draw_primitive_end; a begin while one is open drops the open one.
void draw_primitive_begin(Primitive primitive);
void draw_primitive_begin_texture(Primitive primitive, Texture texture);
void draw_vertex(double x, double y);
void draw_vertex_colour(double x, double y, int colour, double alpha);
void draw_vertex_texture(double x, double y, double u, double v);
void draw_primitive_end();

}  // namespace rt
