/*
 * Checks drawing state through its effect on pixels: culling, depth, blending, the colour mask,
 * texture filtering and repeat, and the reset to defaults. The drawing tests set a state, draw
 * flat triangles or a tiny sprite into an 8 by 8 target and read single pixels back. State stays
 * set from one draw to the next, so the table-driven loops set what a case depends on and clear
 * the target before drawing.
 */
#include <gtest/gtest.h>

#include <kaz/runtime/gpu/gpu.h>
#include "tests/gpu/gpu_fixture.h"

namespace {

using kaz_test::Corner;
using kaz_test::draw_flat_triangle;
using kaz_test::near;
using kaz_test::pixel;
using kaz_test::Rgba;

// Supplies target, which the fixture has already made the current render target, so the tests draw
// without selecting it.
class StateTest : public kaz_test::SurfaceTargetTest<8, 8> {};

// Corners top-left, bottom-left, top-right run counter-clockwise on screen (y down).
const std::initializer_list<Corner> kCounterClockwise = {{0, 0, 0}, {0, 8, 0}, {8, 0, 0}};
// The same corners with the last two swapped, which reverses the winding. Both triangles cover
// pixel (1, 1), whose centre at (1.5, 1.5) lies well inside the edge x + y = 8.
const std::initializer_list<Corner> kClockwise = {{0, 0, 0}, {8, 0, 0}, {0, 8, 0}};

// A cull mode and whether a triangle of each winding should still reach the target.
struct CullCase {
    rt::CullMode mode;
    bool counter_clockwise_drawn;
    bool clockwise_drawn;
};

TEST_F(StateTest, CullModesAreAsSeenOnScreen) {
    // A mode names the winding it drops: cull_clockwise leaves only the counter-clockwise
    // triangle.
    const CullCase cases[] = {
        {rt::cull_noculling, true, true},
        {rt::cull_counterclockwise, false, true},
        {rt::cull_clockwise, true, false},
    };
    for (const CullCase& c : cases) {
        rt::gpu_set_cullmode(c.mode);
        EXPECT_EQ(rt::gpu_get_cullmode(), c.mode);
        // Back to alpha 0 before each triangle, so that alpha 255 at (1, 1) can only come from the
        // one just drawn.
        rt::draw_clear_alpha(rt::c_black, 0);
        draw_flat_triangle(kCounterClockwise, rt::c_white);
        EXPECT_EQ(pixel(target, 1, 1).a == 255, c.counter_clockwise_drawn) << static_cast<int>(c.mode);
        rt::draw_clear_alpha(rt::c_black, 0);
        draw_flat_triangle(kClockwise, rt::c_white);
        EXPECT_EQ(pixel(target, 1, 1).a == 255, c.clockwise_drawn) << static_cast<int>(c.mode);
    }
}

TEST_F(StateTest, UnknownCullModeMeansNone) {
    // A value outside the known modes is replaced when it is set, so the getter returns
    // cull_noculling and not 7.
    rt::gpu_set_cullmode(static_cast<rt::CullMode>(7));
    EXPECT_EQ(rt::gpu_get_cullmode(), rt::cull_noculling);
}

// A full-target triangle at an NDC depth, with identity matrices.
void draw_at_depth(double z, int colour) {
    // With view and projection both identity, the corners are already in clip space and z is the
    // depth itself. The matrices stay set after the call.
    rt::matrix_set(rt::matrix_view, rt::matrix_build_identity());
    rt::matrix_set(rt::matrix_projection, rt::matrix_build_identity());
    // The long edge runs along x + y = 2 and just touches the corner (1, 1), so the triangle
    // covers the whole -1 to 1 square.
    draw_flat_triangle({{-1, -1, z}, {3, -1, z}, {-1, 3, z}}, colour);
}

struct DepthCase {
    bool test, write;
    Rgba expected;  // near red first, then far blue
};

TEST_F(StateTest, DepthTestAndWriteDecideTheOrder) {
    const DepthCase cases[] = {
        {true, true, {255, 0, 0, 255}},   // the far one fails the test
        {false, true, {0, 0, 255, 255}},  // no test: last drawn wins
        {true, false, {0, 0, 255, 255}},  // the near one left no depth
    };
    for (const DepthCase& c : cases) {
        rt::gpu_set_ztestenable(c.test);
        rt::gpu_set_zwriteenable(c.write);
        // The clear has to reset depth as well as colour. Otherwise the 0.2 written in the first
        // case could make later triangles fail the test.
        rt::draw_clear_alpha(rt::c_black, 0);
        // Near goes first on purpose. Drawn last, it would win in all three cases and tell them
        // apart no longer.
        draw_at_depth(0.2, rt::c_red);
        draw_at_depth(0.8, rt::c_blue);
        EXPECT_EQ(pixel(target, 4, 4), c.expected) << c.test << c.write;
    }
}

TEST_F(StateTest, DepthRunsFromZeroToOne) {
    // Both ends of the range still draw. Depth -0.1 must vanish, which would not happen if the
    // range ran from -1 to 1.
    for (const auto& [z, drawn] :
         {std::pair{-0.1, false}, {0.0, true}, {0.5, true}, {1.0, true}, {1.1, false}}) {
        rt::draw_clear_alpha(rt::c_black, 0);
        draw_at_depth(z, rt::c_white);
        EXPECT_EQ(pixel(target, 4, 4).a == 255, drawn) << z;
    }
}

struct BlendCase {
    const char* name;
    rt::BlendFactor source, destination;
    Rgba expected;  // (0, 0, 0, 1) over (200, 100, 50, 0.5)
};

TEST_F(StateTest, BlendFactorPairs) {
    // The result is source * source factor + destination * destination factor. For "shadow", black
    // adds nothing and red becomes 200 * 0.5 = 100, while alpha is 1 * 1 + 0.5 * 0.5 = 1.25, held
    // at 1.
    const BlendCase cases[] = {
        {"replace", rt::bm_one, rt::bm_zero, {0, 0, 0, 255}},
        // The shadow's last pass: the destination darkened by its own alpha.
        {"shadow", rt::bm_src_colour, rt::bm_dest_alpha, {100, 50, 25, 255}},
        {"keep", rt::bm_zero, rt::bm_one, {200, 100, 50, 128}},
    };
    for (const BlendCase& c : cases) {
        // Drops the factors of the previous round before the background is laid.
        rt::gpu_set_blendmode(rt::bm_normal);
        rt::draw_clear_alpha(rt::make_colour_rgb(200, 100, 50), 0.5);
        rt::gpu_set_blendmode_ext(c.source, c.destination);
        draw_flat_triangle(kClockwise, rt::c_black);
        // A tolerance of 1, because alpha 0.5 is 127.5 in eight bits and may round either way.
        EXPECT_TRUE(near(pixel(target, 1, 1), c.expected, 1)) << c.name;
    }
}

TEST_F(StateTest, AddModeAddsTheSourceByItsAlpha) {
    rt::draw_clear(rt::make_colour_rgb(100, 0, 0));
    rt::gpu_set_blendmode(rt::bm_add);
    draw_flat_triangle(kClockwise, rt::make_colour_rgb(100, 200, 0), 0.5);
    // Red is 100 + 100 * 0.5 = 150 and green 0 + 200 * 0.5 = 100. Alpha is already full and stays
    // at 255.
    EXPECT_TRUE(near(pixel(target, 1, 1), {150, 100, 0, 255}, 1));
}

TEST_F(StateTest, ColourWriteMaskKeepsMaskedChannels) {
    rt::draw_clear(rt::make_colour_rgb(10, 20, 30));
    // One and zero replace the destination, so an unmasked channel takes the source value exactly:
    // alpha becomes 0.5, or 128, while the masked colour stays 10, 20, 30.
    rt::gpu_set_blendmode_ext(rt::bm_one, rt::bm_zero);
    rt::gpu_set_colorwriteenable(false, false, false, true);
    draw_flat_triangle(kClockwise, rt::c_white, 0.5);
    rt::gpu_set_colorwriteenable(true, true, true, true);
    EXPECT_TRUE(near(pixel(target, 1, 1), {10, 20, 30, 128}, 1));
}

// 2 by 1: black, white.
rt::Sprite black_white() {
    const std::vector<std::uint8_t> rgba = {0, 0, 0, 255, 255, 255, 255, 255};
    return rt::sprite_create_from_rgba(2, 1, rgba);
}

TEST_F(StateTest, TextureFilterNearestOrLinear) {
    const rt::Sprite s = black_white();
    EXPECT_FALSE(rt::gpu_get_tex_filter());
    // Two texels over eight pixels: pixels 0 to 3 take the black one and 4 to 7 the white one, so
    // 3 and 4 sit on either side of the step.
    rt::draw_sprite_stretched(s, 0, 0, 0, 8, 1);
    EXPECT_EQ(pixel(target, 3, 0).r, 0);
    EXPECT_EQ(pixel(target, 4, 0).r, 255);
    rt::gpu_set_tex_filter(true);
    EXPECT_TRUE(rt::gpu_get_tex_filter());
    rt::draw_sprite_stretched(s, 0, 0, 0, 8, 1);
    // The centre of pixel 3 is at u = 3.5 / 8 = 0.4375, which is 0.375 of the way from the black
    // texel's centre to the white one's, so about 96. The wide bounds allow for differences in
    // filtering.
    const int between = pixel(target, 3, 0).r;
    EXPECT_GT(between, 64);
    EXPECT_LT(between, 192);
    rt::sprite_delete(s);
}

TEST_F(StateTest, TextureRepeatOrClamp) {
    const rt::Sprite s = black_white();
    // Here u runs from 0 to 2 over 8 pixels, so u = x / 4. Pixel 6 has its centre at 6.5 / 4 =
    // 1.625, which repeats to 0.625, in the white half.
    const auto draw = [&] {
        rt::draw_primitive_begin_texture(rt::pr_trianglelist, rt::sprite_get_texture(s, 0));
        rt::draw_vertex_texture(0, 0, 0, 0);
        rt::draw_vertex_texture(8, 0, 2, 0);
        rt::draw_vertex_texture(0, 8, 0, 2);
        rt::draw_primitive_end();
    };
    draw();  // clamped: beyond u = 1 stays white
    EXPECT_EQ(pixel(target, 4, 0).r, 255);
    rt::gpu_set_texrepeat(true);
    EXPECT_TRUE(rt::gpu_get_texrepeat());
    draw();  // repeated: u = 1.125 is black again
    EXPECT_EQ(pixel(target, 4, 0).r, 0);
    EXPECT_EQ(pixel(target, 6, 0).r, 255);
    rt::sprite_delete(s);
}

TEST_F(StateTest, ResetRestoresTheDefaults) {
    // Each value set here differs from the default expected below, so a reset that skipped one
    // would be noticed.
    rt::gpu_set_cullmode(rt::cull_clockwise);
    rt::gpu_set_ztestenable(true);
    rt::gpu_set_zwriteenable(true);
    rt::gpu_set_tex_filter(true);
    rt::gpu_set_texrepeat(true);
    rt::draw_set_colour(rt::c_red);
    rt::gpu_reset_state();
    EXPECT_EQ(rt::gpu_get_cullmode(), rt::cull_noculling);
    EXPECT_FALSE(rt::gpu_get_ztestenable());
    EXPECT_FALSE(rt::gpu_get_zwriteenable());
    EXPECT_FALSE(rt::gpu_get_tex_filter());
    EXPECT_FALSE(rt::gpu_get_texrepeat());
    EXPECT_EQ(rt::draw_get_colour(), rt::c_white);
    rt::surface_set_target(target);  // for TearDown's reset_target
}

}  // namespace
