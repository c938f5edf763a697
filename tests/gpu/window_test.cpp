#include <gtest/gtest.h>

#include <cstdlib>

#include <kaz/runtime/gpu/gpu.h>
#include <kaz/runtime/report.h>

namespace {

// Runs where a display exists (for instance under xvfb-run); skipped elsewhere.
TEST(Window, OpensAndShowsAFrame) {
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr)
        GTEST_SKIP() << "no display";
    rt::LogCapture log;
    if (!rt::gpu_open_window(1024, 768, "kaz window test")) GTEST_SKIP() << "no window could be opened";
    EXPECT_FALSE(rt::gpu_is_headless());
    EXPECT_NE(rt::gpu_native_window(), nullptr);
    EXPECT_EQ(rt::window_get_width(), 1024);
    rt::gpu_begin_frame(rt::make_colour_rgb(0, 128, 255));
    rt::gpu_begin_gui();
    rt::draw_text(10, 10, "window");
    rt::draw_set_colour(rt::c_lime);
    rt::draw_rectangle(0, 0, 1023, 0, false);  // the top row
    rt::gpu_end_gui();
    const auto shown = rt::gpu_read_window_rgba();
    ASSERT_EQ(shown.size(), 1024u * 768u * 4u);
    EXPECT_EQ(shown[1], 255);  // top row green: the window is not upside down
    EXPECT_EQ(shown[0], 0);
    EXPECT_EQ(shown[1024 * 4 * 767 + 2], 255);  // bottom row the clear colour
    rt::gpu_end_frame();
    EXPECT_EQ(rt::surface_get_pixel(rt::gpu_application_surface(), 500, 500)[2], 255);
    rt::gpu_close();
    EXPECT_FALSE(rt::gpu_is_open());
}

}  // namespace
