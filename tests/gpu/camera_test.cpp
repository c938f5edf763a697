/*
 * Covers cameras as handles that hold two matrices, views that apply a camera's matrices to the
 * current state, and the picture those matrices give. The first test only stores and reads back
 * values; the others use the GpuTest fixture, and the last two draw into a small surface and read
 * its pixels. They fix the conventions that drawing code depends on: which way is up, and that
 * nearer geometry wins.
 */
#include <gtest/gtest.h>

#include <kaz/runtime/gpu/gpu.h>
#include "tests/gpu/gpu_fixture.h"

namespace {

using kaz_test::GpuTest;

TEST(Camera, LifecycleAndMatrices) {
    // Live cameras are compared with this count, not with zero, so cameras that exist before the
    // test do not matter.
    const int before = rt::camera_live_count();
    const rt::Camera c = rt::camera_create();
    EXPECT_TRUE(rt::camera_exists(c));
    EXPECT_EQ(rt::camera_live_count(), before + 1);
    EXPECT_EQ(rt::camera_get_view_mat(c), rt::matrix_build_identity());
    const rt::Matrix projection = rt::matrix_build_projection_perspective_fov(-70, -1024.0 / 768.0, 1, 32000);
    rt::camera_set_proj_mat(c, projection);
    EXPECT_EQ(rt::camera_get_proj_mat(c), projection);
    rt::Matrix view = rt::matrix_build_lookat(0, 0, 0, 1, 0, 0, 0, 0, 1);
    view[12] = 0.1;  // not a float: held rounded
    rt::camera_set_view_mat(c, view);
    EXPECT_EQ(rt::camera_get_view_mat(c)[12], static_cast<double>(0.1f));
    // A matrix takes 16 values. With 15 the whole call is dropped, so element 12 keeps the rounded
    // 0.1 and does not become 3.
    const std::vector<double> short_input(15, 3.0);
    rt::camera_set_view_mat(c, short_input);  // ignored
    EXPECT_EQ(rt::camera_get_view_mat(c)[12], static_cast<double>(0.1f));
    rt::camera_destroy(c);
    EXPECT_FALSE(rt::camera_exists(c));
    // A destroyed camera reads as identity, the same as a new one, so a stale handle gives a
    // usable matrix.
    EXPECT_EQ(rt::camera_get_proj_mat(c), rt::matrix_build_identity());
    EXPECT_EQ(rt::camera_live_count(), before);
}

TEST_F(GpuTest, ViewsHoldCamerasAndApplyThem) {
    EXPECT_FALSE(rt::view_get_enabled());
    rt::view_set_enabled(true);
    rt::view_set_visible(0, true);
    EXPECT_TRUE(rt::view_get_visible(0));
    EXPECT_FALSE(rt::view_get_visible(1));
    EXPECT_FALSE(rt::view_apply(0));  // no camera yet
    const rt::Camera first = rt::camera_create();
    const rt::Camera second = rt::camera_create();
    rt::view_set_camera(0, first);
    rt::view_set_camera(0, second);
    // A view holds one camera, and the later call replaces the earlier one.
    EXPECT_EQ(rt::view_camera(0), second);
    const rt::Matrix view = rt::matrix_build_lookat(5, 0, 0, 0, 0, 0, 0, 0, 1);
    const rt::Matrix projection = rt::matrix_build_projection_perspective_fov(-60, -1, 1, 100);
    rt::camera_set_view_mat(second, view);
    rt::camera_set_proj_mat(second, projection);
    EXPECT_TRUE(rt::view_apply(0));
    EXPECT_EQ(rt::matrix_get(rt::matrix_view), view);
    EXPECT_EQ(rt::matrix_get(rt::matrix_projection), projection);
    // Out of range views are ignored.
    rt::view_set_camera(8, first);
    EXPECT_FALSE(rt::view_camera(8).valid());
    EXPECT_FALSE(rt::view_camera(-1).valid());
    rt::camera_destroy(first);
    rt::camera_destroy(second);
    // View 0 was last given the second camera, which no longer exists, so there is nothing to
    // apply.
    EXPECT_FALSE(rt::view_apply(0));
}

// Rows of a surface that hold any ink.
std::pair<int, int> inked_rows(rt::Surface s) {
    const auto rgba = rt::surface_get_rgba(s);
    const int w = rt::surface_get_width(s), h = rt::surface_get_height(s);
    // Both stay -1 when the surface has no ink. A caller must check first, since -1 would also
    // pass a test such as last < 32.
    int first = -1, last = -1;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Reads the alpha byte, the last of the four per pixel, with rows stored one after
            // another. At width 64, pixel (2, 1) has it at (64 + 2) * 4 + 3 = 267.
            if (rgba[(static_cast<std::size_t>(y) * w + x) * 4 + 3] != 0) {
                if (first < 0) first = y;
                last = y;
            }
        }
    }
    return {first, last};
}

TEST_F(GpuTest, NegatedPerspectiveShowsWorldUpAtTheTop) {
    const rt::Surface s = rt::surface_create(64, 64);
    rt::surface_set_target(s);
    // Alpha 0 everywhere, so only the triangle counts as ink.
    rt::draw_clear_alpha(rt::c_black, 0);
    rt::matrix_set(rt::matrix_view, rt::matrix_build_lookat(0, 0, 0, 10, 0, 0, 0, 0, 1));
    // With a 60 degree field of view the picture reaches 10 * tan(30), about 5.8 units, above the
    // centre at distance 10. Heights 1.5 to 2.5 therefore fall at about rows 18 to 23 of 64,
    // inside the upper half; an upside-down projection would put them below row 32.
    rt::matrix_set(rt::matrix_projection, rt::matrix_build_projection_perspective_fov(-60, -1, 1, 100));
    // A small triangle above the line of sight (z up).
    kaz_test::draw_flat_triangle({{10, -1, 1.5}, {10, 1, 1.5}, {10, 0, 2.5}}, rt::c_white);
    rt::surface_reset_target();
    const auto [first, last] = inked_rows(s);
    EXPECT_GE(first, 0);
    EXPECT_LT(last, 32);
    rt::surface_free(s);
}

TEST_F(GpuTest, NearerGeometryHidesFartherWithDepthTesting) {
    const rt::Surface s = rt::surface_create(16, 16);
    rt::surface_set_target(s);
    rt::draw_clear_alpha(rt::c_black, 0);
    // Both switches are needed: writing stores the depth of the red triangle, and testing compares
    // the blue one against it.
    rt::gpu_set_ztestenable(true);
    rt::gpu_set_zwriteenable(true);
    rt::matrix_set(rt::matrix_view, rt::matrix_build_lookat(0, 0, 0, 1, 0, 0, 0, 0, 1));
    rt::matrix_set(rt::matrix_projection, rt::matrix_build_projection_perspective_fov(-60, -1, 1, 100));
    // The near triangle, at distance 5, is drawn first. Without depth testing the far one at
    // distance 20, drawn later over the same centre pixel, would leave it blue.
    kaz_test::draw_flat_triangle({{5, -50, -50}, {5, 50, -50}, {5, 0, 50}}, rt::c_red);
    kaz_test::draw_flat_triangle({{20, -50, -50}, {20, 50, -50}, {20, 0, 50}}, rt::c_blue);
    rt::surface_reset_target();
    EXPECT_EQ(kaz_test::pixel(s, 8, 8), (kaz_test::Rgba{255, 0, 0, 255}));
    rt::surface_free(s);
}

}  // namespace
