// What kaz_model_draw and kaz_model_draw_basic do with the GPU state and with submodels that are
// hidden, unmatched or of an unknown type.
#include <kaz/model/draw.h>
#include <kaz/model/globals.h>
#include <kaz/model/light.h>
#include <kaz/model/model_load.h>
#include <kaz/runtime/gpu/shader.h>
#include <kaz/runtime/gpu/state.h>
#include <kaz/shaders/programs.h>
#include "tests/model/draw_scene.h"
#include "tools/model_writer/model_file_writer.h"

namespace kaz_test {
using namespace kaz_writer;
namespace {

// Fixture for draws of two small squares whose result is read back from single pixels. The squares
// are centred at x = -0.5 and x = 0.5, and kLeftX and kRightX are the matching columns of a frame
// 1024 pixels wide. Row 384 passes through both, so one pixel per side tells whether that submodel
// was drawn.
class DrawStateTest : public DrawTest {
  protected:
    void SetUp() override {
        DrawTest::SetUp();
        // Full ambient light makes lit materials come out bright although most tests here add no
        // light. Without it lit() could not tell a culled square from a dark one.
        KAZ_ambientColor = {1, 1, 1};
        white_ = solid_texture(255, 255, 255);
    }
    // A square left of the centre and one right of it.
    std::vector<Vertex> left(int type) const { return quad(-0.6f, -0.1f, -0.4f, 0.1f, facing_vertex(type)); }
    std::vector<Vertex> right(int type) const { return quad(0.4f, -0.1f, 0.6f, 0.1f, facing_vertex(type)); }
    // Looks at the red channel alone, which suits the white texture. Squares in other colours,
    // such as the pure green and blue ones below, have red at 0 and are compared with expect_rgb
    // instead.
    static bool lit(int x) { return pixel(x, 384)[0] > 128; }
    static constexpr int kLeftX = 256, kRightX = 768;
    int white_ = 0;
};

TEST_F(DrawStateTest, ResetsTheShaderAndRestoresTheCullMode) {
    // Every mode gets its turn, so a draw that merely left one fixed mode behind would fail for
    // the other two. The type 3 submodel matters here because it switches culling off during the
    // call.
    for (const rt::CullMode mode : {rt::cull_noculling, rt::cull_clockwise, rt::cull_counterclockwise}) {
        rt::gpu_set_cullmode(mode);
        // Setting a shader first gives the later check its meaning: the invalid current shader
        // must then come from the draw.
        rt::shader_set(sh_kaz_passthrough());
        const int model = make_model({material_of_type(3), material_of_type(1)},
                                     {{left(3), 0, white_}, {right(1), 1, white_}});
        kaz_model_draw(model);
        EXPECT_EQ(rt::gpu_get_cullmode(), mode);
        EXPECT_FALSE(rt::shader_current().valid());
    }
}

TEST_F(DrawStateTest, NoSubmodelsStillResetsTheShader) {
    rt::gpu_set_cullmode(rt::cull_clockwise);
    rt::shader_set(sh_kaz_passthrough());
    // With neither materials nor submodels no per-submodel step runs, so the reset has to happen
    // outside that loop.
    kaz_model_draw(make_model({}, {}));
    EXPECT_FALSE(rt::shader_current().valid());
    EXPECT_EQ(rt::gpu_get_cullmode(), rt::cull_clockwise);
}

TEST_F(DrawStateTest, OutlineTurnsCullingOffForTheRestOfTheCall) {
    // Both squares would be culled in either winding mode; after the outline submodel none is.
    for (const rt::CullMode mode : {rt::cull_clockwise, rt::cull_counterclockwise}) {
        // The frame is shared by both passes. Without clearing it, squares drawn under the first
        // mode would still be lit when the second is checked.
        clear_frame();
        rt::gpu_set_cullmode(mode);
        std::vector<Vertex> l = left(1), r = right(1);
        // The second square winds the other way round, so one of the two faces each mode.
        std::swap(r[1], r[2]);
        // A square is two triangles, vertices 0 to 2 and 3 to 5. Swapping the last two vertices
        // reverses one triangle, so both need a swap for the whole square to turn round.
        std::swap(r[4], r[5]);
        // The outline submodel comes first and sits in the centre, away from the two sampled
        // columns, so the lit pixels can come from the type 1 squares alone.
        const int model =
            make_model({material_of_type(3), material_of_type(1)},
                       {{centre_quad(0.05f, facing_vertex(3)), 0, white_}, {l, 1, white_}, {r, 1, white_}});
        kaz_model_draw(model);
        EXPECT_TRUE(lit(kLeftX));
        EXPECT_TRUE(lit(kRightX));
        EXPECT_EQ(rt::gpu_get_cullmode(), mode);
    }
}

// Counterpart of the test above: the same pair of opposite windings, but no type 3 submodel.
// Comparing the two sides with each other avoids fixing which winding the clockwise mode removes.
TEST_F(DrawStateTest, CullingStaysOnWithoutAnOutline) {
    rt::gpu_set_cullmode(rt::cull_clockwise);
    std::vector<Vertex> r = right(1);
    std::swap(r[1], r[2]);
    std::swap(r[4], r[5]);
    const int model = make_model({material_of_type(1)}, {{left(1), 0, white_}, {r, 0, white_}});
    kaz_model_draw(model);
    EXPECT_NE(lit(kLeftX), lit(kRightX));  // exactly one of the two windings is culled
}

TEST_F(DrawStateTest, InvisibleSubmodelsAreNotDrawn) {
    // 0.5 is the boundary and is still hidden, and -1 shows that a nonzero value is not enough.
    // With the 0.51 of the next test this pins the rule to visible > 0.5. The right square keeps
    // its default visibility and proves that the draw took place.
    for (const double visible : {0.0, 0.5, -1.0}) {
        clear_frame();
        const int model =
            make_model({material_of_type(0)}, {{left(0), 0, white_, 7, visible}, {right(0), 0, white_}});
        kaz_model_draw(model);
        EXPECT_FALSE(lit(kLeftX)) << visible;
        EXPECT_TRUE(lit(kRightX)) << visible;
    }
}

TEST_F(DrawStateTest, VisibilityAboveOneHalfDraws) {
    const int model =
        make_model({material_of_type(0)}, {{left(0), 0, white_, 7, 0.51}, {right(0), 0, white_, 7, 255}});
    kaz_model_draw(model);
    EXPECT_TRUE(lit(kLeftX));
    EXPECT_TRUE(lit(kRightX));
}

TEST_F(DrawStateTest, UnknownTypeDrawsUnderThePreviousShader) {
    // Type 6 selects nothing. After an outline submodel whose faces turn away from the camera it is
    // drawn in that outline colour; drawn first, under the caller's shader.
    MaterialRow outline = material_of_type(3);
    outline.outlineColour = {0, 1, 0};
    Vertex away = facing_vertex(3);
    away.colour = {128, 128, 255, 255};
    const auto l = quad(-0.6f, -0.1f, -0.4f, 0.1f, away), r = quad(0.4f, -0.1f, 0.6f, 0.1f, away);
    // Only the first row carries the green outline colour. Green on the right square, which uses
    // the type 6 row, therefore shows that the shader and its colour stayed in force from the
    // submodel before.
    kaz_model_draw(make_model({outline, material_of_type(6)}, {{l, 0, white_}, {r, 1, white_}}));
    expect_rgb(pixel(kRightX, 384), 0, 1, 0);
    EXPECT_FALSE(rt::shader_current().valid());

    // The right square is still green from the first draw, so the frame is wiped before the order
    // is reversed.
    clear_frame();
    rt::shader_set(sh_shadow());
    rt::shader_set_uniform_f(rt::shader_get_uniform(sh_shadow(), "Colour"), 0.0, 0.0, 1.0, 1.0);
    // Type 6 comes first now and takes the caller's blue. The type 0 submodel after it selects its
    // own shader, which is why the right square does not turn blue too.
    kaz_model_draw(make_model({material_of_type(6), material_of_type(0)}, {{l, 0, white_}, {r, 1, white_}}));
    expect_rgb(pixel(kLeftX, 384), 0, 0, 1);
    expect_rgb(pixel(kRightX, 384), 128 / 255.0, 128 / 255.0, 1);  // its vertex colour
}

TEST_F(DrawStateTest, SubmodelWithoutAMaterialIsSkipped) {
    // matInd ends at the last submodel that has a material.
    const int model = make_model({material_of_type(0)}, {{left(0), 0, white_}, {right(0), -1, white_}});
    kaz_model_draw(model);
    EXPECT_TRUE(lit(kLeftX));
    EXPECT_FALSE(lit(kRightX));
}

TEST_F(DrawStateTest, UnknownModelDrawsNothing) {
    rt::shader_set(sh_kaz_passthrough());
    kaz_model_draw(123456);
    kaz_model_draw_basic(123456, rt::no_texture);
    // The basic draw keeps the caller's shader for a known model, as the next test checks, so the
    // reset expected here is the work of kaz_model_draw, even for an id that names no model.
    EXPECT_FALSE(rt::shader_current().valid());
}

TEST_F(DrawStateTest, BasicDrawSubmitsEverySubmodelUnderTheCallersState) {
    rt::shader_set(sh_shadow());
    rt::shader_set_uniform_f(rt::shader_get_uniform(sh_shadow(), "Colour"), 0.0, 1.0, 0.0, 1.0);
    rt::gpu_set_ztestenable(true);
    // The left submodel has visibility 0 and both use an outline material, yet both must come out
    // green: the basic draw looks at neither visibility nor material type.
    const int model = make_model({material_of_type(3)}, {{left(3), 0, white_, 7, 0}, {right(3), 0, white_}});
    kaz_model_draw_basic(model, rt::no_texture);
    expect_rgb(pixel(kLeftX, 384), 0, 1, 0);
    expect_rgb(pixel(kRightX, 384), 0, 1, 0);
    EXPECT_EQ(rt::shader_current(), sh_shadow());
    // No line of this test sets the cull mode, so this expects the value the fixture starts with.
    EXPECT_EQ(rt::gpu_get_cullmode(), rt::cull_noculling);
    EXPECT_TRUE(rt::gpu_get_ztestenable());
}

TEST_F(DrawStateTest, LoadedModelDrawsWithItsEmbeddedTexture) {
    // A file's square facing the camera, textured and lit per vertex.
    ModelFile f;
    f.textures = {kaz_writer::solid_texture("Blue", 2, 2, {0, 0, 200, 255})};
    f.materials = {{.name = "Lit", .type = 1}};
    std::vector<FileVertex> vertices;
    for (const Vertex& v : centre_quad(0.1f, facing_vertex(1))) {
        vertices.push_back(
            {.position = v.position, .normal = v.normal, .uv = v.uv, .tangent = {255, 255, 255, 255}});
    }
    f.submodels = {{.vertices = vertex_bytes(vertices),
                    .material = "Lit",
                    .texture = "Blue",
                    .normalMap = "NomDefault"}};
    const std::string path = dirs_->working() + "Square.kaz";
    ASSERT_TRUE(save_bytes(write_model_file(f).bytes, path));
    const int model = kaz_model_load(path);
    ASSERT_NE(model, -1);
    // Replaces the fixture's full ambient colour, leaving room for the light's own share to show.
    KAZ_ambientColor = {0.5, 0.5, 0.5};
    kaz_light_add_direction(std::vector<double>{0, 0, 1}, std::vector<double>{0.25, 0.25, 0.25}, 1);
    kaz_model_draw(model);
    // Ambient 0.5 plus the light's 0.25 gives 0.75, and the texture's blue is 200 / 255, so blue
    // is about 0.588. Red and green stay 0 because the texture has none.
    expect_rgb(centre_pixel(), 0, 0, 0.75 * 200 / 255.0);
}

}  // namespace
}  // namespace kaz_test
