// The platform binds only what GL does not hold bound already (the program, texture and sampler
// units, the framebuffer and viewport). These draw the sequences in which a remembered binding would
// be out of date, and check the pixels. (Uniform values held per shader: shader_test.cpp.)
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <kaz/runtime/gpu/gpu.h>
#include "tests/gpu/gpu_fixture.h"

namespace {

using kaz_test::GpuTest;
using kaz_test::near;
using kaz_test::pixel;
using kaz_test::Rgba;

rt::Sprite sprite_of(std::vector<std::uint8_t> rgba, int w = 1) {
    return rt::sprite_create_from_rgba(w, static_cast<int>(rgba.size()) / 4 / w, rgba);
}
const std::vector<std::uint8_t> kRed = {255, 0, 0, 255};
const std::vector<std::uint8_t> kGreen = {0, 255, 0, 255};
const std::vector<std::uint8_t> kBlue = {0, 0, 255, 255};

// Draws the sprite over the whole surface, which becomes the target for the draw only.
void fill_with(rt::Surface target, rt::Sprite sprite) {
    rt::surface_set_target(target);
    rt::draw_sprite_stretched(sprite, 0, 0, 0, rt::surface_get_width(target), rt::surface_get_height(target));
    rt::surface_reset_target();
}

class BindingsTest : public GpuTest {
  protected:
    void SetUp() override {
        GpuTest::SetUp();
        target = rt::surface_create(4, 1);
    }
    void TearDown() override {
        rt::surface_free(target);
        GpuTest::TearDown();
    }
    rt::Surface target;
};

// GL unbinds a deleted texture and hands its name to the next texture made; the unit that held it
// must be bound again, or the new texture's draw samples nothing.
TEST_F(BindingsTest, ATextureMadeAfterADeletedOneIsBound) {
    struct Case {
        const char* deletion;
        std::function<rt::Texture()> make_bound;  // a texture to draw with, deleted by `release`
        std::function<void()> release;
    };
    rt::Sprite sprite;
    rt::Surface surface;
    const Case cases[] = {
        {"sprite_delete", [&] { return rt::sprite_get_texture(sprite = sprite_of(kRed), 0); },
         [&] { rt::sprite_delete(sprite); }},
        {"surface_free",
         [&] {
             surface = rt::surface_create(1, 1);
             rt::surface_set_target(surface);
             rt::draw_clear(rt::c_red);
             rt::surface_reset_target();
             return rt::surface_get_texture(surface);
         },
         [&] { rt::surface_free(surface); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deletion);
        const rt::Texture old = c.make_bound();
        rt::surface_set_target(target);
        rt::draw_primitive_begin_texture(rt::pr_trianglelist, old);
        for (const auto& [x, y] : {std::pair{0, 0}, {8, 0}, {0, 8}}) rt::draw_vertex_texture(x, y, 0.5, 0.5);
        rt::draw_primitive_end();
        rt::surface_reset_target();
        ASSERT_EQ(pixel(target, 0, 0), (Rgba{255, 0, 0, 255}));
        c.release();
        const rt::Sprite green = sprite_of(kGreen);
        fill_with(target, green);
        EXPECT_EQ(pixel(target, 0, 0), (Rgba{0, 255, 0, 255}));
        rt::sprite_delete(green);
    }
}

TEST_F(BindingsTest, ASurfaceResizedWhileBoundIsSampledAnew) {
    const rt::Surface source = rt::surface_create(1, 1);
    const auto paint_and_show = [&](int colour) {
        rt::surface_set_target(source);
        rt::draw_clear(colour);
        rt::surface_reset_target();
        rt::surface_set_target(target);
        rt::draw_surface_stretched(source, 0, 0, 4, 1);
        rt::surface_reset_target();
        return pixel(target, 0, 0);
    };
    ASSERT_EQ(paint_and_show(rt::c_red), (Rgba{255, 0, 0, 255}));
    rt::surface_resize(source, 2, 2);
    EXPECT_EQ(paint_and_show(rt::c_blue), (Rgba{0, 0, 255, 255}));
    rt::surface_free(source);
}

// A red | green sprite stretched over four pixels: pixel 1 samples a quarter of the way into the
// border between the texels, pixel 0 a quarter texel from the left edge.
TEST_F(BindingsTest, FilterAndRepeatChangesReachEveryDraw) {
    std::vector<std::uint8_t> redGreen = kRed;
    redGreen.insert(redGreen.end(), kGreen.begin(), kGreen.end());
    const rt::Sprite sprite = sprite_of(redGreen, 2);
    struct Step {
        bool linear, repeat;
        Rgba first, second;
    };
    const Step steps[] = {
        {false, false, {255, 0, 0, 255}, {255, 0, 0, 255}},
        {true, false, {255, 0, 0, 255}, {191, 64, 0, 255}},
        {false, false, {255, 0, 0, 255}, {255, 0, 0, 255}},
        {true, true, {191, 64, 0, 255}, {191, 64, 0, 255}},
        {true, false, {255, 0, 0, 255}, {191, 64, 0, 255}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.linear ? "linear" : "nearest") + (s.repeat ? ", repeat" : ""));
        rt::gpu_set_tex_filter(s.linear);
        rt::gpu_set_texrepeat(s.repeat);
        fill_with(target, sprite);
        EXPECT_TRUE(near(pixel(target, 0, 0), s.first, 1));
        EXPECT_TRUE(near(pixel(target, 1, 0), s.second, 1));
    }
    rt::sprite_delete(sprite);
}

// Switching targets of other sizes: each draw lands in its own target and covers all of it.
TEST_F(BindingsTest, TargetsOfOtherSizesGetTheirOwnFramebufferAndViewport) {
    const rt::Surface small = rt::surface_create(2, 2), large = rt::surface_create(5, 3);
    const rt::Sprite red = sprite_of(kRed), green = sprite_of(kGreen), blue = sprite_of(kBlue);
    fill_with(small, red);
    fill_with(large, green);
    EXPECT_EQ(pixel(small, 1, 1), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(pixel(large, 4, 2), (Rgba{0, 255, 0, 255}));
    // Nested: the large one drawn while the small one waits under it on the stack.
    rt::surface_set_target(small);
    rt::surface_set_target(large);
    rt::draw_sprite_stretched(blue, 0, 0, 0, 5, 3);
    rt::surface_reset_target();
    rt::draw_sprite_stretched(green, 0, 0, 0, 1, 1);
    rt::surface_reset_target();
    EXPECT_EQ(pixel(large, 4, 2), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(pixel(small, 0, 0), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(pixel(small, 1, 1), (Rgba{255, 0, 0, 255}));
    for (const rt::Sprite s : {red, green, blue}) rt::sprite_delete(s);
    rt::surface_free(small);
    rt::surface_free(large);
}

// A reset between tests leaves the context as it was; drawing after it binds what it needs.
TEST_F(BindingsTest, DrawingAfterAResetBindsWhatItNeeds) {
    const rt::Sprite red = sprite_of(kRed), blue = sprite_of(kBlue);
    fill_with(target, red);
    rt::gpu_reset_state();
    fill_with(target, red);
    EXPECT_EQ(pixel(target, 3, 0), (Rgba{255, 0, 0, 255}));
    rt::gpu_reset_state();
    fill_with(target, blue);
    EXPECT_EQ(pixel(target, 3, 0), (Rgba{0, 0, 255, 255}));
    rt::sprite_delete(red);
    rt::sprite_delete(blue);
}

}  // namespace
