// Every GL object the platform makes for a resource goes with it, also when the resource is never
// made (a shader that fails to build) or is made again (a surface resized).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <kaz/runtime/gpu/gpu.h>
#include "tests/gpu/gl_objects.h"
#include "tests/gpu/gpu_fixture.h"

namespace {

using kaz_test::GlObjects;
using GlOwnersTest = kaz_test::GpuTest;
using kaz_test::live_gl_objects;
using kaz_test::pixel;

constexpr const char* kVertex = "in vec3 in_Position; void main() { gl_Position = vec4(in_Position, 1.0); }";
constexpr const char* kFragment = "void main() { gm_FragColor = vec4(1.0); }";

struct FailedBuild {
    const char* what;
    const char* vertex;
    const char* fragment;
    const char* report;  // part of the error reported
};

const FailedBuild kFailedBuilds[] = {
    {"the vertex stage does not compile", "void main() { gl_Position = undeclared; }", kFragment,
     "the vertex stage did not compile"},
    {"the fragment stage does not compile (the vertex stage did)", kVertex,
     "void main() { gm_FragColor = 1; }", "the fragment stage did not compile"},
    {"the stages compile and do not link", kVertex,
     "vec4 declared_only(); void main() { gm_FragColor = declared_only(); }", "did not link"},
};

TEST_F(GlOwnersTest, AShaderThatFailsToBuildLeavesNoGlObject) {
    for (const FailedBuild& c : kFailedBuilds) {
        SCOPED_TRACE(c.what);
        const GlObjects before = live_gl_objects();
        const int shaders = rt::shader_live_count();
        rt::LogCapture log;
        EXPECT_FALSE(rt::shader_create("sh_failing", c.vertex, c.fragment).valid());
        ASSERT_FALSE(log.entries().empty());
        EXPECT_NE(log.entries().back().text.find(c.report), std::string::npos) << log.entries().back().text;
        EXPECT_EQ(live_gl_objects(), before);
        EXPECT_EQ(rt::shader_live_count(), shaders);
    }
}

TEST_F(GlOwnersTest, AShaderDeletedTakesItsProgramAndStages) {
    const GlObjects before = live_gl_objects();
    const rt::Shader shader = rt::shader_create("sh_built", kVertex, kFragment);
    ASSERT_TRUE(shader.valid());
    EXPECT_EQ(live_gl_objects().programs, before.programs + 1);
    rt::shader_delete(shader);
    EXPECT_EQ(live_gl_objects(), before);
}

TEST_F(GlOwnersTest, SurfacesSpritesAndVertexBuffersTakeTheirGlObjects) {
    // 2-D drawing keeps its stream buffers from draw to draw: they are made before the count.
    rt::draw_rectangle(0, 0, 1, 1, false);
    const GlObjects before = live_gl_objects();

    // A surface gets its objects at its first use on the GPU (ASurfaceGetsItsGlObjectsWhenFirstUsed).
    const rt::Surface surface = rt::surface_create(8, 8);
    rt::surface_set_target(surface);
    rt::surface_reset_target();
    GlObjects made = before;
    made.textures += 1;
    made.framebuffers += 1;
    made.renderbuffers += 1;
    EXPECT_EQ(live_gl_objects(), made);
    for (const int side : {16, 4}) {
        rt::surface_resize(surface, side, side);
        EXPECT_EQ(live_gl_objects(), made) << "resized to " << side;
    }

    // A sprite's texture is made when it is first drawn with; a vertex buffer's objects when it is
    // first submitted.
    const std::vector<std::uint8_t> white(4 * 4, 255);
    const rt::Sprite sprite = rt::sprite_create_from_rgba(2, 2, white);
    rt::surface_set_target(surface);
    rt::draw_sprite(sprite, 0, 0, 0);
    rt::surface_reset_target();
    EXPECT_EQ(live_gl_objects().textures, made.textures + 1);

    const rt::VertexBuffer vbuff = rt::vertex_create_buffer();
    rt::vertex_begin(vbuff, kaz_test::flat_format());
    for (int corner = 0; corner < 3; ++corner) {
        rt::vertex_position_3d(vbuff, corner, corner == 2, 0);
        rt::vertex_colour(vbuff, rt::c_white, 1);
    }
    rt::vertex_end(vbuff);
    const GlObjects without_buffer = live_gl_objects();
    rt::vertex_submit(vbuff, rt::pr_trianglelist, rt::no_texture);
    EXPECT_EQ(live_gl_objects().vertex_arrays, without_buffer.vertex_arrays + 1);
    EXPECT_EQ(live_gl_objects().buffers, without_buffer.buffers + 1);

    rt::vertex_delete_buffer(vbuff);
    EXPECT_EQ(live_gl_objects(), without_buffer);
    rt::sprite_delete(sprite);
    rt::surface_free(surface);
    EXPECT_EQ(live_gl_objects(), before);
}

// A surface holds transparent black until something goes into it, so it is made, resized, read and
// copied into a sprite without GL objects (and so without a context: a model file with no textures
// loads with no GL). It gets them at its first use on the GPU, whichever that is, and keeps them.
TEST_F(GlOwnersTest, ASurfaceGetsItsGlObjectsWhenFirstUsed) {
    rt::draw_rectangle(0, 0, 1, 1, false);  // the stream buffers of 2-D drawing, made before the count
    struct FirstUse {
        const char* what;
        void (*use)(rt::Surface);
        kaz_test::Rgba after;  // pixel (1, 1) afterwards
    };
    const FirstUse uses[] = {
        {"set as the target",
         [](rt::Surface s) {
             rt::surface_set_target(s);
             rt::surface_reset_target();
         },
         {0, 0, 0, 0}},
        {"cleared as the target",
         [](rt::Surface s) {
             rt::surface_set_target(s);
             rt::draw_clear(rt::c_red);
             rt::surface_reset_target();
         },
         {255, 0, 0, 255}},
        {"given pixels",
         [](rt::Surface s) {
             const std::vector<std::uint8_t> blue = {0, 0, 255, 255};
             const rt::Buffer pixels = rt::buffer_create(4 * 4 * 4, rt::buffer_fixed, 1);
             for (int p = 0; p < 16; ++p)
                 for (int k = 0; k < 4; ++k) rt::buffer_poke(pixels, p * 4 + k, rt::buffer_u8, blue[k]);
             rt::buffer_set_surface(pixels, s, 0, 0, 0);
             rt::buffer_delete(pixels);
         },
         {0, 0, 255, 255}},
        {"drawn with", [](rt::Surface s) { rt::draw_surface(s, 0, 0); }, {0, 0, 0, 0}},
    };
    for (const FirstUse& c : uses) {
        SCOPED_TRACE(c.what);
        const GlObjects before = live_gl_objects();
        const rt::Surface surface = rt::surface_create(8, 8);
        rt::surface_resize(surface, 4, 4);
        const std::vector<std::uint8_t> zeros(4 * 4 * 4, 0);
        EXPECT_EQ(rt::surface_get_rgba(surface), zeros);
        EXPECT_EQ(pixel(surface, 1, 1), (kaz_test::Rgba{0, 0, 0, 0}));
        const rt::Sprite copy = rt::sprite_create_from_surface(surface, 0, 0, 4, 4, false, false, 0, 0);
        EXPECT_EQ(rt::sprite_get_rgba(copy), zeros);
        const rt::Buffer read = rt::buffer_create(4 * 4 * 4, rt::buffer_fixed, 1);
        rt::buffer_fill(read, 0, rt::buffer_u8, 7, 4 * 4 * 4);
        rt::buffer_get_surface(read, surface, 0, 0, 0);
        EXPECT_EQ(rt::buffer_peek(read, 5, rt::buffer_u8), 0);
        EXPECT_EQ(live_gl_objects(), before) << "before its first use";

        c.use(surface);
        GlObjects made = before;
        made.textures += 1;
        made.framebuffers += 1;
        made.renderbuffers += 1;
        EXPECT_EQ(live_gl_objects(), made);
        EXPECT_EQ(pixel(surface, 1, 1), c.after);
        EXPECT_EQ(rt::texture_get_width(rt::surface_get_texture(surface)), 4);
        rt::surface_resize(surface, 2, 2);
        EXPECT_EQ(live_gl_objects(), made) << "resized after it";
        rt::buffer_delete(read);
        rt::sprite_delete(copy);
        rt::surface_free(surface);
        EXPECT_EQ(live_gl_objects(), before);
    }
}

}  // namespace
