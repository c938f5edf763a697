// Every GL object the platform makes for a resource goes with it, also when the resource is never
// made (a shader that fails to build) or is made again (a surface resized).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <kaz/runtime/gpu/gpu.h>
#include "tests/gpu/gl_objects.h"
#include "tests/gpu/gpu_fixture.h"

namespace {

using kaz_test::GlObjects;
using GlOwnersTest = kaz_test::GpuTest;
using kaz_test::live_gl_objects;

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

    const rt::Surface surface = rt::surface_create(8, 8);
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

}  // namespace
