#include <gtest/gtest.h>

#include <kaz/runtime/gpu/gpu.h>
#include "tests/gpu/gpu_fixture.h"

namespace {

using kaz_test::near;
using kaz_test::pixel;
using kaz_test::Rgba;

// 2 by 2: red, green / blue, white.
const std::vector<std::uint8_t> kQuad = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};

class Draw2dTest : public kaz_test::SurfaceTargetTest<8, 8> {};

TEST_F(Draw2dTest, SpriteLandsAtItsPixelsYDown) {
    const rt::Sprite s = rt::sprite_create_from_rgba(2, 2, kQuad);
    rt::draw_sprite(s, 0, 3, 1);
    EXPECT_EQ(pixel(target, 3, 1), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(pixel(target, 4, 1), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(pixel(target, 3, 2), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(pixel(target, 4, 2), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(pixel(target, 2, 1), (Rgba{0, 0, 0, 0}));
    EXPECT_EQ(pixel(target, 3, 0), (Rgba{0, 0, 0, 0}));
    rt::sprite_delete(s);
}

TEST_F(Draw2dTest, DrawColourTintsSprites) {
    const rt::Sprite s = rt::sprite_create_from_rgba(2, 2, kQuad);
    rt::draw_set_colour(rt::make_colour_rgb(255, 0, 255));
    rt::draw_sprite(s, 0, 0, 0);
    EXPECT_EQ(pixel(target, 1, 1), (Rgba{255, 0, 255, 255}));
    EXPECT_EQ(pixel(target, 1, 0), (Rgba{0, 0, 0, 255}));
    rt::sprite_delete(s);
}

TEST_F(Draw2dTest, SurfaceStretchedScalesWithNearestFiltering) {
    const rt::Surface source = rt::surface_create(2, 2);
    const rt::Sprite s = rt::sprite_create_from_rgba(2, 2, kQuad);
    rt::surface_set_target(source);
    rt::gpu_set_blendmode_ext(rt::bm_one, rt::bm_zero);
    rt::draw_sprite(s, 0, 0, 0);
    rt::surface_reset_target();
    rt::draw_surface_stretched(source, 0, 0, 8, 8);
    EXPECT_EQ(pixel(target, 0, 0), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(pixel(target, 3, 3), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(pixel(target, 4, 0), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(pixel(target, 0, 7), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(pixel(target, 7, 7), (Rgba{255, 255, 255, 255}));
    rt::sprite_delete(s);
    rt::surface_free(source);
}

TEST_F(Draw2dTest, PrimitiveTriangleFillsItsCorner) {
    rt::draw_set_colour(rt::c_aqua);
    rt::draw_primitive_begin(rt::pr_trianglelist);
    rt::draw_vertex(0, 0);
    rt::draw_vertex(8, 0);
    rt::draw_vertex(0, 8);
    rt::draw_primitive_end();
    EXPECT_EQ(pixel(target, 1, 1), (Rgba{0, 255, 255, 255}));
    EXPECT_EQ(pixel(target, 6, 6), (Rgba{0, 0, 0, 0}));
}

TEST_F(Draw2dTest, LineStripDrawsItsSegments) {
    rt::draw_set_colour(rt::c_white);
    rt::draw_primitive_begin(rt::pr_linestrip);
    rt::draw_vertex(0.5, 2.5);
    rt::draw_vertex(7.5, 2.5);
    rt::draw_vertex(7.5, 7.5);
    rt::draw_primitive_end();
    EXPECT_EQ(pixel(target, 3, 2), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(pixel(target, 7, 5), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(pixel(target, 3, 4), (Rgba{0, 0, 0, 0}));
}

TEST_F(Draw2dTest, VertexWithoutBeginIsIgnored) {
    rt::draw_vertex(1, 1);
    rt::draw_primitive_end();
    EXPECT_EQ(pixel(target, 1, 1), (Rgba{0, 0, 0, 0}));
}

TEST_F(Draw2dTest, AlphaBlendsNormally) {
    rt::draw_clear(rt::c_blue);
    rt::draw_set_colour(rt::c_red);
    rt::draw_set_alpha(0.5);
    rt::draw_rectangle(0, 0, 7, 7, false);
    // Normal blending applies to alpha too: 0.5 * 0.5 + 1 * 0.5.
    EXPECT_TRUE(near(pixel(target, 4, 4), {128, 0, 127, 191}));
}

}  // namespace
