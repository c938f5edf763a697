/*
 * Turns 2-D drawing calls into 24-byte vertices for gpu_detail::draw_vertices, and clears the
 * current target. Sprites, surfaces and rectangles go out as six-vertex quads, while lines and
 * primitives built by the caller gather in g_primitive between a begin and an end. Colour and
 * alpha are written into each vertex when it is made, so changing g_draw in the middle of a
 * primitive affects only the vertices that follow.
 */
#include <kaz/runtime/gpu/draw.h>

#include <cstring>
#include <vector>

#include <kaz/runtime/gpu/internal.h>
#include <kaz/runtime/gpu/surface.h>
#include <kaz/runtime/gpu/texture.h>

namespace rt {
namespace {

struct DrawState {
    int colour = c_white;
    double alpha = 1.0;
};

// The one primitive being built. count must stay equal to bytes.size() / kVertexBytes, so code
// that appends a vertex also raises count.
struct Primitive2d {
    bool open = false;
    Primitive primitive = pr_trianglelist;
    Texture texture;
    std::vector<std::uint8_t> bytes;
    int count = 0;
};

DrawState g_draw;
Primitive2d g_primitive;

// Three floats, four colour bytes and two floats: 12 + 4 + 8 = 24. The offsets in put_vertex and
// the layout of vertex_format_2d have to agree with this.
constexpr int kVertexBytes = 24;  // position 3d, colour, texcoord

void put_vertex(std::vector<std::uint8_t>& out, double x, double y, int colour, double alpha, double u,
                double v) {
    const float position[3] = {static_cast<float>(x), static_cast<float>(y), 0.0f};
    // The lowest colour byte is red, so make_colour_rgb(10, 20, 30), which is 1971210, is written
    // as the bytes 10, 20, 30 followed by the alpha.
    const std::uint8_t rgba[4] = {
        static_cast<std::uint8_t>(colour & 255), static_cast<std::uint8_t>((colour >> 8) & 255),
        static_cast<std::uint8_t>((colour >> 16) & 255), gpu_detail::alpha_byte(alpha)};
    const float uv[2] = {static_cast<float>(u), static_cast<float>(v)};
    const std::size_t at = out.size();
    out.resize(at + kVertexBytes);
    std::memcpy(out.data() + at, position, 12);
    std::memcpy(out.data() + at + 12, rgba, 4);
    std::memcpy(out.data() + at + 16, uv, 8);
}

// A textured rectangle in the given colour and the draw alpha, as two triangles.
void draw_quad(double x1, double y1, double x2, double y2, Texture texture, int c) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(6 * kVertexBytes);
    const double a = g_draw.alpha;
    // Both triangles wind the same way, so face culling treats the two halves of the quad alike.
    put_vertex(bytes, x1, y1, c, a, 0, 0);
    put_vertex(bytes, x2, y1, c, a, 1, 0);
    put_vertex(bytes, x1, y2, c, a, 0, 1);
    put_vertex(bytes, x2, y1, c, a, 1, 0);
    put_vertex(bytes, x2, y2, c, a, 1, 1);
    put_vertex(bytes, x1, y2, c, a, 0, 1);
    gpu_detail::draw_vertices(bytes, 6, gpu_detail::vertex_format_2d(), pr_trianglelist, texture);
}

// Sprites and surfaces show their own texels: the draw colour is for shapes and text, and white
// leaves a texel as it is.
void draw_image(double x1, double y1, double x2, double y2, Texture texture) {
    draw_quad(x1, y1, x2, y2, texture, c_white);
}

// A filled rectangle in the draw colour.
void draw_block(double x1, double y1, double x2, double y2) {
    draw_quad(x1, y1, x2, y2, no_texture, g_draw.colour);
}

// The application surface may be drawn too, so any surface with pixels will do.
bool drawable(Surface surface) {
    return surface_get_width(surface) > 0;
}

}  // namespace

namespace gpu_detail {
// Also discards a primitive that was begun and not yet ended.
void reset_draw_state() {
    g_draw = DrawState{};
    g_primitive = Primitive2d{};
}
}  // namespace gpu_detail

void draw_clear(int colour) {
    draw_clear_alpha(colour, 1.0);
}

void draw_clear_alpha(int colour, double alpha) {
    if (!gpu_detail::ensure_context()) return;
    // The alpha is the argument's, limited by clamp_alpha; the draw alpha plays no part in a
    // clear.
    const double a = gpu_detail::clamp_alpha(alpha);
    const float rgba[4] = {static_cast<float>(colour_get_red(colour) / 255.0),
                           static_cast<float>(colour_get_green(colour) / 255.0),
                           static_cast<float>(colour_get_blue(colour) / 255.0), static_cast<float>(a)};
    gpu_detail::clear_framebuffer(gpu_detail::surface_framebuffer(surface_get_target()), rgba, true);
}

void draw_set_colour(int colour) {
    // Bits above the 24 colour bits are dropped, so draw_get_colour can differ from the value
    // passed in: 0x1FFFFFF reads back as 0xFFFFFF.
    g_draw.colour = colour & 0xFFFFFF;
}
int draw_get_colour() {
    return g_draw.colour;
}
void draw_set_alpha(double alpha) {
    g_draw.alpha = alpha;
}
double draw_get_alpha() {
    return g_draw.alpha;
}

void draw_sprite(Sprite sprite, int subimage, double x, double y) {
    if (!sprite_exists(sprite)) return;
    // The origin is taken off the position: a sprite drawn at x = 100 with an x offset of 16 has
    // its left edge at 84.
    const double left = x - sprite_get_xoffset(sprite), top = y - sprite_get_yoffset(sprite);
    draw_image(left, top, left + sprite_get_width(sprite), top + sprite_get_height(sprite),
               sprite_get_texture(sprite, subimage));
}

void draw_sprite_stretched(Sprite sprite, int subimage, double x, double y, double w, double h) {
    if (!sprite_exists(sprite)) return;
    // The sprite's origin is not used here: (x, y) is the top-left corner of the stretched
    // picture.
    draw_image(x, y, x + w, y + h, sprite_get_texture(sprite, subimage));
}

void draw_surface(Surface surface, double x, double y) {
    if (!drawable(surface)) return;
    draw_image(x, y, x + surface_get_width(surface), y + surface_get_height(surface),
               surface_get_texture(surface));
}

void draw_surface_stretched(Surface surface, double x, double y, double w, double h) {
    if (!drawable(surface)) return;
    draw_image(x, y, x + w, y + h, surface_get_texture(surface));
}

void draw_rectangle(double x1, double y1, double x2, double y2, bool outline) {
    if (!outline) {
        // Both corners are part of the rectangle, hence the + 1: from 10 to 19 the quad spans 10
        // to 20, ten pixels.
        draw_block(x1, y1, x2 + 1, y2 + 1);
        return;
    }
    // Four strips one pixel thick, in the order top, bottom, left, right.
    draw_block(x1, y1, x2 + 1, y1 + 1);
    draw_block(x1, y2, x2 + 1, y2 + 1);
    draw_block(x1, y1, x1 + 1, y2 + 1);
    draw_block(x2, y1, x2 + 1, y2 + 1);
}

void draw_line(double x1, double y1, double x2, double y2) {
    // Uses the shared g_primitive, so a line drawn between a caller's begin and end discards the
    // vertices gathered so far and leaves no primitive open.
    draw_primitive_begin(pr_linelist);
    draw_vertex(x1, y1);
    draw_vertex(x2, y2);
    draw_primitive_end();
}

void draw_primitive_begin(Primitive primitive) {
    draw_primitive_begin_texture(primitive, no_texture);
}

void draw_primitive_begin_texture(Primitive primitive, Texture texture) {
    g_primitive = Primitive2d{};
    g_primitive.open = true;
    g_primitive.primitive = primitive;
    g_primitive.texture = texture;
}

void draw_vertex(double x, double y) {
    draw_vertex_colour(x, y, g_draw.colour, g_draw.alpha);
}

void draw_vertex_colour(double x, double y, int colour, double alpha) {
    // A vertex given with no primitive open is ignored.
    if (!g_primitive.open) return;
    put_vertex(g_primitive.bytes, x, y, colour, alpha, 0, 0);
    ++g_primitive.count;
}

void draw_vertex_texture(double x, double y, double u, double v) {
    if (!g_primitive.open) return;
    put_vertex(g_primitive.bytes, x, y, g_draw.colour, g_draw.alpha, u, v);
    ++g_primitive.count;
}

void draw_primitive_end() {
    if (!g_primitive.open) return;
    // Moving takes the bytes but only copies the plain members, so open would stay true without
    // the reset that follows. Resetting before the draw leaves the shared state closed while
    // draw_vertices runs.
    Primitive2d p = std::move(g_primitive);
    g_primitive = Primitive2d{};
    gpu_detail::draw_vertices(p.bytes, p.count, gpu_detail::vertex_format_2d(), p.primitive, p.texture);
}

}  // namespace rt
