/*
 * Draws small known images and shapes into an 8 by 8 surface and reads single pixels back to check
 * position, colour and blending. The fixture clears that surface to transparent black before each
 * test, so an untouched pixel reads 0, 0, 0, 0. The image tests share one quad with four different
 * texels, so a flip or a shift shows as a wrong colour. Blend mode, draw colour and alpha are
 * global and stay set within a test; a test that redirects drawing to a second surface resets the
 * target before it draws to the first again.
 */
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
    // Blue and white, the second row of the data, must land on y 2, below red and green on y 1.
    rt::draw_sprite(s, 0, 3, 1);
    EXPECT_EQ(pixel(target, 3, 1), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(pixel(target, 4, 1), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(pixel(target, 3, 2), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(pixel(target, 4, 2), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(pixel(target, 2, 1), (Rgba{0, 0, 0, 0}));
    EXPECT_EQ(pixel(target, 3, 0), (Rgba{0, 0, 0, 0}));
    rt::sprite_delete(s);
}

// Each way of drawing the 2 by 2 quad (as a sprite, or from a surface that holds it) at 0, 0, one
// texel per pixel.
struct ImageDraw {
    const char* name;
    // Takes both images so that all entries share one signature; each uses the one it needs. The
    // lambdas capture nothing, which lets them convert to this plain pointer.
    void (*draw)(rt::Sprite sprite, rt::Surface surface);
    friend std::ostream& operator<<(std::ostream& os, const ImageDraw& d) { return os << d.name; }
};

const ImageDraw kImageDraws[] = {
    {"draw_sprite", [](rt::Sprite s, rt::Surface) { rt::draw_sprite(s, 0, 0, 0); }},
    {"draw_sprite_stretched", [](rt::Sprite s, rt::Surface) { rt::draw_sprite_stretched(s, 0, 0, 0, 2, 2); }},
    {"draw_surface", [](rt::Sprite, rt::Surface f) { rt::draw_surface(f, 0, 0); }},
    {"draw_surface_stretched", [](rt::Sprite, rt::Surface f) { rt::draw_surface_stretched(f, 0, 0, 2, 2); }},
};

class Draw2dImageTest : public Draw2dTest, public ::testing::WithParamInterface<ImageDraw> {};

// Sprites and surfaces keep their own colours whatever draw colour the caller left (pages and texture
// maps are made of them); the draw alpha still reaches them.
TEST_P(Draw2dImageTest, KeepsItsOwnColoursWhateverTheDrawColour) {
    const rt::Sprite s = rt::sprite_create_from_rgba(2, 2, kQuad);
    const rt::Surface source = rt::surface_create(2, 2);
    rt::surface_set_target(source);
    rt::draw_clear_alpha(rt::c_black, 0);
    // One, zero replaces the target's pixels, so the surface holds the quad's own bytes, alpha
    // included.
    rt::gpu_set_blendmode_ext(rt::bm_one, rt::bm_zero);
    rt::draw_sprite(s, 0, 0, 0);
    rt::surface_reset_target();
    // The alpha expected at the end depends on normal blending, so it has to be back before the
    // draws under test.
    rt::gpu_set_blendmode(rt::bm_normal);

    // No component is 0 or 255, so a tint by it would change all four texels.
    rt::draw_set_colour(0x123456);
    GetParam().draw(s, source);
    EXPECT_EQ(pixel(target, 0, 0), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(pixel(target, 1, 0), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(pixel(target, 0, 1), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(pixel(target, 1, 1), (Rgba{255, 255, 255, 255}));

    // The first draw left opaque pixels, and the sums below start from zero.
    rt::draw_clear_alpha(rt::c_black, 0);
    rt::draw_set_alpha(0.5);
    GetParam().draw(s, source);
    // Normal blending onto transparent black: 0.5 of the colour, 0.5 * 0.5 of the alpha.
    EXPECT_TRUE(near(pixel(target, 1, 1), {128, 128, 128, 64}));
    rt::sprite_delete(s);
    rt::surface_free(source);
}

// The entry names become test names, so they must stay unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(EveryImageDraw, Draw2dImageTest, ::testing::ValuesIn(kImageDraws),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Draw2dTest, SurfaceStretchedScalesWithNearestFiltering) {
    const rt::Surface source = rt::surface_create(2, 2);
    const rt::Sprite s = rt::sprite_create_from_rgba(2, 2, kQuad);
    rt::surface_set_target(source);
    rt::gpu_set_blendmode_ext(rt::bm_one, rt::bm_zero);
    rt::draw_sprite(s, 0, 0, 0);
    rt::surface_reset_target();
    rt::draw_surface_stretched(source, 0, 0, 8, 8);
    // 8 / 2 gives each texel a block of 4 by 4: (3, 3) is the last red pixel and (4, 0) the first
    // green one. Linear filtering would mix colours at that edge and fail the exact comparison.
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
    // The long side is x + y = 8. The centre of pixel (1, 1) sums to 3, inside; that of (6, 6)
    // sums to 13, outside.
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
    // Halves run the line through pixel centres, row 2 and then column 7, so no rounding decides
    // which pixels it hits.
    rt::draw_vertex(0.5, 2.5);
    rt::draw_vertex(7.5, 2.5);
    rt::draw_vertex(7.5, 7.5);
    rt::draw_primitive_end();
    EXPECT_EQ(pixel(target, 3, 2), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(pixel(target, 7, 5), (Rgba{255, 255, 255, 255}));
    // A closing segment back to the start would pass x 3.5 at about y 4.6, in this pixel, so it
    // also shows that the strip stays open.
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
