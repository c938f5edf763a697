/*
 * Checks surfaces as render targets and as stores of pixels: creation, clamped sizes, resizing,
 * freeing, the target stack, and copies to and from buffers and sprites. The usual path is to push
 * a surface with surface_set_target, draw, pop it with surface_reset_target and read pixels
 * through its handle. The stack and the live counts belong to the runtime, so tests pop what they
 * push and free what they create. A handle can outlive its surface, and calls on it then answer
 * zero or false.
 */
#include <gtest/gtest.h>

#include <limits>

#include <kaz/runtime/gpu/gpu.h>
#include "tests/gpu/gpu_fixture.h"

namespace {

using kaz_test::GpuTest;
using kaz_test::pixel;
using kaz_test::Rgba;

TEST_F(GpuTest, SurfaceLifecycleAndCounts) {
    const int before = rt::surface_live_count();
    const int textures = rt::texture_live_count();
    const rt::Surface s = rt::surface_create(16, 8);
    EXPECT_TRUE(rt::surface_exists(s));
    EXPECT_EQ(rt::surface_get_width(s), 16);
    EXPECT_EQ(rt::surface_get_height(s), 8);
    EXPECT_EQ(rt::surface_live_count(), before + 1);
    // A surface brings one texture with it, and freeing the surface must release that too.
    EXPECT_EQ(rt::texture_live_count(), textures + 1);
    EXPECT_EQ(pixel(s, 3, 3), (Rgba{0, 0, 0, 0}));  // made transparent black
    rt::surface_free(s);
    EXPECT_FALSE(rt::surface_exists(s));
    EXPECT_EQ(rt::surface_get_width(s), 0);
    EXPECT_EQ(rt::surface_live_count(), before);
    EXPECT_EQ(rt::texture_live_count(), textures);
    rt::surface_free(s);  // twice: nothing happens
    // A freed surface is refused as a target, so no reset follows.
    EXPECT_FALSE(rt::surface_set_target(s));
}

TEST_F(GpuTest, SurfaceSidesAreClampedToWhatTheGpuHolds) {
    rt::LogCapture log;
    // A side of 0 is raised to 1. The other side is cut to a limit that depends on the device, so
    // the test gives only a range for it: at least 4096 and below the size asked for.
    const rt::Surface s = rt::surface_create(0, 1 << 30);
    EXPECT_EQ(rt::surface_get_width(s), 1);
    EXPECT_GE(rt::surface_get_height(s), 4096);
    EXPECT_LT(rt::surface_get_height(s), 1 << 30);
    EXPECT_TRUE(log.contains(rt::LogKind::error, "too large"));
    // Resizing clamps in the same way: -5 becomes 1.
    rt::surface_resize(s, -5, 3);
    EXPECT_EQ(rt::surface_get_width(s), 1);
    EXPECT_EQ(rt::surface_get_height(s), 3);
    rt::surface_free(s);
}

TEST_F(GpuTest, HandlesAreNeverReused) {
    const rt::Surface a = rt::surface_create(2, 2);
    rt::surface_free(a);
    // Same size, right after the free, when a recycled handle would be likeliest to turn up. If it
    // were reused, the old a would silently refer to b.
    const rt::Surface b = rt::surface_create(2, 2);
    EXPECT_NE(a, b);
    EXPECT_FALSE(rt::surface_exists(a));
    rt::surface_free(b);
}

TEST_F(GpuTest, ResizeKeepsTheHandleAndTextureAndClears) {
    const rt::Surface s = rt::surface_create(4, 4);
    const rt::Texture t = rt::surface_get_texture(s);
    rt::surface_set_target(s);
    rt::draw_clear(rt::c_red);
    rt::surface_reset_target();
    rt::surface_resize(s, 32, 16);
    EXPECT_EQ(rt::surface_get_width(s), 32);
    EXPECT_EQ(rt::surface_get_height(s), 16);
    // t was fetched before the resize. It must still be the surface's texture and report the new
    // width, so that code holding it need not fetch it again.
    EXPECT_EQ(rt::surface_get_texture(s), t);
    EXPECT_EQ(rt::texture_get_width(t), 32);
    // The last pixel of the new size, which lies outside the old 4 by 4 area.
    EXPECT_EQ(pixel(s, 31, 15), (Rgba{0, 0, 0, 0}));
    rt::surface_free(s);
}

TEST_F(GpuTest, TargetStackNestsAndRestoresMatrices) {
    const rt::Surface outer = rt::surface_create(8, 8);
    const rt::Surface inner = rt::surface_create(4, 4);
    // A view that is not the identity, set before the first push, so that it can only be back at
    // the end if the stack restored it.
    const rt::Matrix view = rt::matrix_build(1, 2, 3, 0, 0, 0, 1, 1, 1);
    rt::matrix_set(rt::matrix_view, view);
    ASSERT_TRUE(rt::surface_set_target(outer));
    rt::draw_clear(rt::c_red);
    ASSERT_TRUE(rt::surface_set_target(inner));
    EXPECT_EQ(rt::surface_target_depth(), 2);
    rt::draw_clear(rt::c_blue);
    EXPECT_TRUE(rt::surface_reset_target());
    EXPECT_EQ(rt::surface_get_target(), outer);
    rt::draw_set_colour(rt::c_lime);
    // Both corners are inclusive, so this fills the single pixel (0, 0). The red at (7, 7) shows
    // that the rest of outer survived the nested target.
    rt::draw_rectangle(0, 0, 0, 0, false);  // drawn into outer, in its pixels
    EXPECT_TRUE(rt::surface_reset_target());
    // The stack is empty by now, and a reset too many reports false.
    EXPECT_FALSE(rt::surface_reset_target());
    EXPECT_EQ(rt::matrix_get(rt::matrix_view), view);
    EXPECT_EQ(pixel(outer, 0, 0), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(pixel(outer, 7, 7), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(pixel(inner, 0, 0), (Rgba{0, 0, 255, 255}));
    rt::surface_free(outer);
    rt::surface_free(inner);
}

TEST_F(GpuTest, FreeingTheTargetTakesItOffTheStack) {
    const rt::Surface outer = rt::surface_create(4, 4);
    const rt::Surface inner = rt::surface_create(4, 4);
    rt::surface_set_target(outer);
    rt::surface_set_target(inner);
    // Freed while it is the current target: the runtime takes it off the stack itself, so a single
    // reset, the one for outer, brings the depth to 0.
    rt::surface_free(inner);
    EXPECT_EQ(rt::surface_get_target(), outer);
    // Shows that drawing really goes to outer again, beyond what surface_get_target reports.
    rt::draw_clear(rt::c_yellow);
    EXPECT_EQ(pixel(outer, 1, 1), (Rgba{255, 255, 0, 255}));
    rt::surface_reset_target();
    EXPECT_EQ(rt::surface_target_depth(), 0);
    rt::surface_free(outer);
}

TEST_F(GpuTest, ClearIgnoresTheColourMaskAndTakesAlpha) {
    const rt::Surface s = rt::surface_create(2, 2);
    rt::surface_set_target(s);
    // This mask lets only alpha through, yet the clear must still write 200, 100, 50. An ordinary
    // draw would leave the colour alone.
    rt::gpu_set_colorwriteenable(false, false, false, true);
    rt::draw_clear_alpha(rt::make_colour_rgb(200, 100, 50), 0.5);
    rt::surface_reset_target();
    EXPECT_TRUE(kaz_test::near(pixel(s, 0, 0), {200, 100, 50, 128}, 1));
    // The colour comes back without its alpha, so it equals the plain RGB value.
    EXPECT_EQ(rt::surface_getpixel(s, 0, 0), rt::make_colour_rgb(200, 100, 50));
    rt::surface_free(s);
}

TEST_F(GpuTest, BufferSurfaceRoundTripIsRawRgbaTopRowFirst) {
    const rt::Surface s = rt::surface_create(2, 2);
    // Sixteen different bytes, so any swap of rows, columns or channels shows. Pixel (x, y) starts
    // at byte (y * 2 + x) * 4: (1, 0) at 4 and (0, 1) at 8.
    const std::uint8_t pixels[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    const rt::Buffer in = rt::buffer_create_from_bytes(pixels, rt::buffer_fixed);
    rt::buffer_set_surface(in, s, 0, 0, 0);
    EXPECT_EQ(pixel(s, 1, 0), (Rgba{5, 6, 7, 8}));
    EXPECT_EQ(pixel(s, 0, 1), (Rgba{9, 10, 11, 12}));
    const rt::Buffer out = rt::buffer_create(16, rt::buffer_fixed, 1);
    rt::buffer_get_surface(out, s, 0, 0, 0);
    const auto bytes = rt::buffer_bytes(out);
    // The length compared is that of bytes, so out must not be larger than the 16 bytes of pixels.
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), pixels));
    rt::buffer_delete(in);
    rt::buffer_delete(out);
    rt::surface_free(s);
}

TEST_F(GpuTest, BufferTooShortForTheSurfaceFillsTheRestWithZeros) {
    const rt::Surface s = rt::surface_create(2, 1);
    // The surface needs 2 * 1 * 4 = 8 bytes. Five of them fill the first pixel and the red of the
    // second, and the other three channels become 0.
    const std::uint8_t pixels[5] = {9, 9, 9, 9, 9};
    const rt::Buffer in = rt::buffer_create_from_bytes(pixels, rt::buffer_fixed);
    rt::buffer_set_surface(in, s);
    EXPECT_EQ(pixel(s, 0, 0), (Rgba{9, 9, 9, 9}));
    EXPECT_EQ(pixel(s, 1, 0), (Rgba{9, 0, 0, 0}));
    rt::buffer_delete(in);
    rt::surface_free(s);
}

TEST_F(GpuTest, SpriteFromSurfaceIsACopy) {
    const rt::Surface s = rt::surface_create(4, 4);
    rt::surface_set_target(s);
    rt::draw_clear(rt::make_colour_rgb(128, 128, 255));
    rt::surface_reset_target();
    const rt::Sprite copy = rt::sprite_create_from_surface(s, 0, 0, 4, 4, false, false, 0, 0);
    rt::surface_set_target(s);
    // Painting over the surface and then freeing it would spoil a sprite that still shared its
    // pixels.
    rt::draw_clear(rt::c_black);
    rt::surface_reset_target();
    rt::surface_free(s);
    ASSERT_TRUE(rt::sprite_exists(copy));
    EXPECT_EQ(rt::sprite_get_width(copy), 4);
    const auto p = rt::sprite_get_pixel(copy, 2, 2);
    EXPECT_EQ((Rgba{p[0], p[1], p[2], p[3]}), (Rgba{128, 128, 255, 255}));
    rt::sprite_delete(copy);
}

TEST_F(GpuTest, SpriteFromSurfaceClipsItsRectangle) {
    const rt::Surface s = rt::surface_create(4, 4);
    // Starting at (2, 1) in a 4 by 4 surface, 4 - 2 = 2 columns and 4 - 1 = 3 rows are left of the
    // 10 by 10 asked for.
    const rt::Sprite part = rt::sprite_create_from_surface(s, 2, 1, 10, 10, false, false, 0, 0);
    EXPECT_EQ(rt::sprite_get_width(part), 2);
    EXPECT_EQ(rt::sprite_get_height(part), 3);
    // A rectangle wholly outside gives no sprite at all, not an empty one.
    EXPECT_FALSE(rt::sprite_exists(rt::sprite_create_from_surface(s, 5, 5, 2, 2, false, false, 0, 0)));
    // Corners past the int range clip like any other.
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    // The right edge, 1 + kMax, does not fit in an int. Clipped to 4 it leaves 4 - 1 = 3 columns,
    // and the rows work out the same.
    const rt::Sprite huge = rt::sprite_create_from_surface(s, 1, 1, kMax, kMax, false, false, 0, 0);
    EXPECT_EQ(rt::sprite_get_width(huge), 3);
    EXPECT_EQ(rt::sprite_get_height(huge), 3);
    EXPECT_FALSE(
        rt::sprite_exists(rt::sprite_create_from_surface(s, kMax, kMax, kMax, kMax, false, false, 0, 0)));
    // The far corner, kMin - 1, is past the low end of int. Wrapped round it would become kMax,
    // and the rectangle would seem to span the whole surface.
    EXPECT_FALSE(
        rt::sprite_exists(rt::sprite_create_from_surface(s, kMin, kMin, -1, -1, false, false, 0, 0)));
    rt::sprite_delete(huge);
    rt::sprite_delete(part);
    rt::surface_free(s);
}

}  // namespace
