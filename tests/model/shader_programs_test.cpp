// The eight embedded programs: all build, and the two that no material selects draw as they should.
#include <gtest/gtest.h>

#include <kaz/model/globals.h>
#include <kaz/runtime/gpu/shader.h>
#include <kaz/runtime/gpu/state.h>
#include <kaz/runtime/gpu/texture.h>
#include <kaz/runtime/gpu/vertex.h>
#include <kaz/shaders/programs.h>
#include <kaz/shaders/shaders.h>
#include "tests/model/draw_scene.h"

namespace kaz_test {
namespace {

// Checks the embedded shaders first as source text, then as built programs that draw. The drawing
// tests go round kaz_model_draw: make_model only supplies a vertex buffer, and the test sets the
// program, submits the buffer and resets the shader itself. The material type therefore plays no
// part in which program runs.
TEST(ShaderSources, EightProgramsByName) {
    const auto sources = kaz::shader_sources();
    ASSERT_EQ(sources.size(), 8u);
    for (const kaz::ShaderSource& s : sources) {
        // Compares addresses, so the lookup must return the table's own entry; two entries sharing
        // a name would fail for one of them.
        EXPECT_EQ(kaz::shader_source(s.name), &s);
        EXPECT_FALSE(s.vertex.empty()) << s.name;
        EXPECT_FALSE(s.fragment.empty()) << s.name;
        // Includes are resolved at build time.
        EXPECT_EQ(s.vertex.find("#include"), std::string_view::npos) << s.name;
        EXPECT_EQ(s.fragment.find("#include"), std::string_view::npos) << s.name;
    }
    EXPECT_EQ(kaz::shader_source("sh_missing"), nullptr);
}

using ProgramTest = DrawTest;

TEST_F(ProgramTest, AllEightBuildOnce) {
    for (rt::Shader (*program)() :
         {sh_kaz_passthrough, sh_kaz_basic, sh_kaz_vertex_shading, sh_kaz_fragment_shading,
          sh_kaz_vertex_outline, sh_kaz_vertex_spheremap, sh_kaz_fragment_reflection, sh_shadow}) {
        const rt::Shader shader = program();
        EXPECT_TRUE(rt::shader_exists(shader));
        // A second call must hand back the same shader, not build another.
        EXPECT_EQ(program(), shader);
    }
    EXPECT_EQ(rt::shader_find("sh_kaz_fragment_reflection"), sh_kaz_fragment_reflection());
}

TEST_F(ProgramTest, PassthroughDrawsTheTextureAndIgnoresTheVertexColour) {
    Vertex v;
    // Black would turn the result to 0 if the program multiplied by it.
    v.colour = {0, 0, 0, 255};
    const int model = make_model({material_of_type(0)}, {{centre_quad(0.1f, v), 0}});
    const int texture = solid_texture(40, 80, 160);
    rt::shader_set(sh_kaz_passthrough());
    // The integer division maps seven consecutive ids to one list entry: ids 7 to 13 all give
    // entry 1.
    rt::vertex_submit(
        kaz_model_get(model)->vBuff[0], rt::pr_trianglelist,
        rt::sprite_get_texture(KAZ_textureList[static_cast<std::size_t>(texture / 7)].sprite, 0));
    rt::shader_reset();
    expect_rgb(centre_pixel(), 40 / 255.0, 80 / 255.0, 160 / 255.0, 1);
}

TEST_F(ProgramTest, PassthroughDiscardsTransparentTexels) {
    const int model = make_model({material_of_type(0)}, {{centre_quad(0.1f, Vertex{}), 0}});
    const int texture = solid_texture(255, 255, 255, 2);
    // Blending would hide a missing discard, since white at alpha 2/255 adds next to nothing to
    // black. With it off, such a fragment would show as full white.
    rt::gpu_set_blendenable(false);
    rt::shader_set(sh_kaz_passthrough());
    rt::vertex_submit(
        kaz_model_get(model)->vBuff[0], rt::pr_trianglelist,
        rt::sprite_get_texture(KAZ_textureList[static_cast<std::size_t>(texture / 7)].sprite, 0));
    rt::shader_reset();
    rt::gpu_set_blendenable(true);
    expect_rgb(centre_pixel(), 0, 0, 0, 0);
}

TEST_F(ProgramTest, ShadowDrawsItsColour) {
    const int model = make_model({material_of_type(0)}, {{centre_quad(0.1f, Vertex{}), 0}});
    // With blending off the frame takes the colour as given, alpha included, and each draw
    // replaces the one before, so the loop needs no clearing.
    rt::gpu_set_blendenable(false);
    rt::shader_set(sh_shadow());
    for (const auto& colour : {std::array<double, 4>{1, 1, 1, 0.5}, std::array<double, 4>{0, 0, 0, 1},
                               std::array<double, 4>{0.25, 0.5, 0.75, 1}}) {
        rt::shader_set_uniform_f(rt::shader_get_uniform(sh_shadow(), "Colour"), colour[0], colour[1],
                                 colour[2], colour[3]);
        rt::vertex_submit(kaz_model_get(model)->vBuff[0], rt::pr_trianglelist, rt::no_texture);
        const auto got = centre_pixel();
        expect_rgb(got, colour[0], colour[1], colour[2], 1);
        // An alpha of 0.5 is 127.5 in bytes, so both 127 and 128 pass.
        EXPECT_NEAR(got[3], colour[3] * 255, 1);
    }
    rt::shader_reset();
    rt::gpu_set_blendenable(true);
}

}  // namespace
}  // namespace kaz_test
