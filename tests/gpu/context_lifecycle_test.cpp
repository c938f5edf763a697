#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include <kaz/runtime/gpu/gpu.h>
#include <kaz/runtime/report.h>

namespace {

// Closing releases everything; handles made before name nothing afterwards, also once a new
// context is open (ids are never reused).
TEST(ContextLifecycle, CloseReleasesEverythingAndHandlesStayDead) {
    ASSERT_TRUE(rt::gpu_open_headless(64, 32));
    EXPECT_EQ(rt::window_get_width(), 64);
    const rt::Surface surface = rt::surface_create(4, 4);
    const std::vector<std::uint8_t> white(16, 255);
    const rt::Sprite sprite = rt::sprite_create_from_rgba(2, 2, white);
    const rt::VertexBuffer vbuff = rt::vertex_create_buffer();
    const rt::Shader shader = rt::shader_create(
        "sh_lifecycle", "in vec3 in_Position; void main() { gl_Position = vec4(in_Position, 1.0); }",
        "void main() { gm_FragColor = vec4(1.0); }");
    const rt::Camera camera = rt::camera_create();
    rt::draw_text(0, 0, "text makes the font atlas");
    rt::gpu_close();
    EXPECT_FALSE(rt::gpu_is_open());
    EXPECT_EQ(rt::surface_live_count(), 0);
    EXPECT_EQ(rt::sprite_live_count(), 0);
    EXPECT_EQ(rt::texture_live_count(), 0);
    EXPECT_EQ(rt::vertex_buffer_live_count(), 0);
    EXPECT_EQ(rt::shader_live_count(), 0);
    EXPECT_EQ(rt::camera_live_count(), 0);

    // Any drawing call opens a headless context again, of the game's size. A surface is made without
    // one: it gets its GL objects when it is first used on the GPU.
    const rt::Surface again = rt::surface_create(4, 4);
    EXPECT_FALSE(rt::gpu_is_open());
    rt::surface_set_target(again);
    rt::draw_clear(rt::c_red);
    rt::surface_reset_target();
    EXPECT_TRUE(rt::gpu_is_headless());
    EXPECT_EQ(rt::surface_get_pixel(again, 3, 3), (std::array<std::uint8_t, 4>{255, 0, 0, 255}));
    EXPECT_EQ(rt::window_get_width(), rt::kGameWidth);
    EXPECT_NE(again, surface);
    EXPECT_FALSE(rt::surface_exists(surface));
    EXPECT_FALSE(rt::sprite_exists(sprite));
    EXPECT_FALSE(rt::vertex_exists(vbuff));
    EXPECT_FALSE(rt::shader_exists(shader));
    EXPECT_FALSE(rt::camera_exists(camera));
    rt::draw_text(0, 0, "the font loads again");
    rt::gpu_close();
}

// A new context starts with nothing bound and its own viewport, while GL names of the old one come
// back in it: the first drawing in it binds its program, target and texture all the same.
TEST(ContextLifecycle, DrawingInANewContextBindsWhatItNeeds) {
    const std::vector<std::uint8_t> colours[] = {{255, 0, 0, 255}, {0, 0, 255, 255}};
    for (const auto& colour : colours) {
        ASSERT_TRUE(rt::gpu_open_headless(8, 8));
        const rt::Sprite sprite = rt::sprite_create_from_rgba(1, 1, colour);
        rt::gpu_begin_frame(rt::c_black);
        rt::matrix_set(rt::matrix_projection, rt::matrix_build_identity());
        rt::draw_sprite_stretched(sprite, 0, -1, -1, 2, 2);
        const std::vector<std::uint8_t> frame = rt::gpu_read_frame_rgba();
        EXPECT_EQ(std::vector<std::uint8_t>(frame.end() - 4, frame.end()), colour);
        rt::gpu_close();
    }
}

}  // namespace
