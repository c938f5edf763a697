/*
 * Checks the headless context that GpuTest provides: its size, its application surface, the frame
 * and GUI passes, and saving a frame as PNG. gpu_begin_frame clears the application surface, and
 * drawing between gpu_begin_gui and gpu_end_gui lands on it in window pixels, which the tests read
 * back directly or through the saved file. Failures are expected as a false result together with a
 * logged error.
 */
#include <gtest/gtest.h>

#include <kaz/runtime/gpu/gpu.h>
#include "tests/gpu/gpu_fixture.h"
#include "tests/support/temp_dirs.h"

namespace {

using kaz_test::GpuTest;
using kaz_test::pixel;
using kaz_test::Rgba;

TEST_F(GpuTest, HeadlessContextHasTheGameWindowSize) {
    EXPECT_TRUE(rt::gpu_is_open());
    EXPECT_TRUE(rt::gpu_is_headless());
    EXPECT_EQ(rt::gpu_native_window(), nullptr);
    EXPECT_EQ(rt::window_get_width(), 1024);
    EXPECT_EQ(rt::window_get_height(), 768);
    const rt::Surface app = rt::gpu_application_surface();
    EXPECT_EQ(rt::surface_get_width(app), 1024);
    EXPECT_EQ(rt::surface_get_height(app), 768);
    // The application surface is not the game's to free, and it is not counted as one of its surfaces.
    EXPECT_FALSE(rt::surface_exists(app));
    // Freeing the application surface must have no effect, neither on its size nor on the count of
    // live surfaces.
    const int live = rt::surface_live_count();
    rt::surface_free(app);
    EXPECT_EQ(rt::surface_get_width(app), 1024);
    EXPECT_EQ(rt::surface_live_count(), live);
}

TEST_F(GpuTest, OpeningAWindowBesideTheHeadlessContextFails) {
    rt::LogCapture log;
    EXPECT_FALSE(rt::gpu_open_window(640, 480, "second"));
    EXPECT_TRUE(log.contains(rt::LogKind::error, "headless"));
    EXPECT_TRUE(rt::gpu_is_headless());
}

TEST_F(GpuTest, BeginFrameClearsTheApplicationSurfaceAndEmptiesTheTargetStack) {
    const rt::Surface s = rt::surface_create(4, 4);
    // No surface_reset_target follows, so the depth of 0 below is the work of gpu_begin_frame.
    rt::surface_set_target(s);
    rt::gpu_begin_frame(rt::make_colour_rgb(10, 20, 30));
    EXPECT_EQ(rt::surface_target_depth(), 0);
    EXPECT_EQ(rt::surface_get_target(), rt::gpu_application_surface());
    EXPECT_EQ(pixel(rt::gpu_application_surface(), 0, 0), (Rgba{10, 20, 30, 255}));
    // The corner opposite (0, 0) in a 1024 by 768 surface; together they show that the clear is
    // not limited to the 4 by 4 target set before.
    EXPECT_EQ(pixel(rt::gpu_application_surface(), 1023, 767), (Rgba{10, 20, 30, 255}));
    rt::gpu_end_frame();
    rt::surface_free(s);
}

TEST_F(GpuTest, GuiPassDrawsInWindowPixelsAndRestoresTheMatrices) {
    rt::gpu_begin_frame(rt::c_black);
    // Moves, turns and scales, so the rectangle below would miss its pixels if this matrix still
    // applied in the GUI pass. It must be back unchanged afterwards.
    const rt::Matrix world = rt::matrix_build(5, 6, 7, 10, 20, 30, 1, 2, 3);
    rt::matrix_set(rt::matrix_world, world);
    rt::gpu_begin_gui();
    rt::draw_set_colour(rt::c_red);
    // Both corners are included: 100 to 109 covers ten columns. Pixel (109, 59) is therefore red,
    // while (110, 60) and (99, 49) just outside stay black.
    rt::draw_rectangle(100, 50, 109, 59, false);
    rt::gpu_end_gui();
    const rt::Surface app = rt::gpu_application_surface();
    EXPECT_EQ(pixel(app, 100, 50), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(pixel(app, 109, 59), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(pixel(app, 110, 60), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(pixel(app, 99, 49), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(rt::matrix_get(rt::matrix_world), world);
}

TEST_F(GpuTest, FrameSavesAsPngTopRowFirst) {
    kaz_test::TempDirs dirs;
    rt::gpu_begin_frame(rt::c_blue);
    rt::gpu_begin_gui();
    rt::draw_set_colour(rt::c_lime);
    rt::draw_rectangle(0, 0, 1023, 0, false);  // the top row
    rt::gpu_end_gui();
    const std::string path = dirs.save() + "frame.png";
    ASSERT_TRUE(rt::gpu_save_frame_png(path));
    rt::Image image;
    ASSERT_TRUE(rt::png_read(path, image));
    ASSERT_EQ(image.width, 1024);
    ASSERT_EQ(image.height, 768);
    EXPECT_EQ(image.rgba[0], 0);
    EXPECT_EQ(image.rgba[1], 255);
    EXPECT_EQ(image.rgba[2], 0);
    // Byte offset of row 1: 1024 pixels of 4 bytes, 4096. Green is 0 and blue 255 there, so the
    // lime line is one row high and sits at the start of the file's pixels; a picture saved bottom
    // row first would begin with blue.
    const std::size_t second_row = 1024 * 4;
    EXPECT_EQ(image.rgba[second_row + 1], 0);
    EXPECT_EQ(image.rgba[second_row + 2], 255);
}

TEST_F(GpuTest, SavingTheFrameToAnUnwritablePathReports) {
    rt::LogCapture log;
    EXPECT_FALSE(rt::gpu_save_frame_png("/nonexistent-folder/frame.png"));
    EXPECT_TRUE(log.contains(rt::LogKind::error, "frame"));
}

}  // namespace
