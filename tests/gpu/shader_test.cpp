/*
 * Builds small shaders, feeds them uniforms, textures and matrices through the runtime, and reads
 * the outcome back as the colour of a pixel. The usual path is the fixture's make, which compiles
 * a shader and keeps it for deletion, then setters on its handles, then fill, which draws with it
 * and returns a pixel. Setters run before the shader is made current, so many tests rest on values
 * being held per shader until the draw. A shader that tests a condition writes 1.0 or 0.0 to a
 * channel, which reads back as 255 or 0.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <kaz/runtime/gpu/gpu.h>
#include "tests/gpu/gpu_fixture.h"

namespace {

using kaz_test::GpuTest;
using kaz_test::near;
using kaz_test::pixel;
using kaz_test::Rgba;

// Uses gm_Matrices and MATRIX_WORLD_VIEW_PROJECTION without declaring them: the runtime supplies
// both when it builds the shader. With identity matrices a position is already in clip space.
constexpr const char* kPassVertex = R"(
in vec3 in_Position;
void main() { gl_Position = gm_Matrices[MATRIX_WORLD_VIEW_PROJECTION] * vec4(in_Position, 1.0); }
)";

// Draws the whole 2 by 2 target with the shader set and identity matrices.
class ShaderTest : public GpuTest {
  protected:
    void SetUp() override {
        GpuTest::SetUp();
        target = rt::surface_create(2, 2);
    }
    void TearDown() override {
        // The current shader is put back first, so none of those deleted next is still in use.
        rt::shader_reset();
        for (const rt::Shader s : made) rt::shader_delete(s);
        rt::surface_free(target);
        GpuTest::TearDown();
    }
    // Stores the handle whether or not the build worked, so a test that depends on success has to
    // check valid() itself.
    rt::Shader make(const std::string& fragment, const std::string& vertex = kPassVertex) {
        const rt::Shader s = rt::shader_create("test", vertex, fragment);
        made.push_back(s);
        return s;
    }
    // Returns the colour the shader gives, as long as it is the same over the whole target. The
    // world matrix is left alone on purpose: tests set it before the call and read it in the
    // shader.
    Rgba fill(rt::Shader s) {
        rt::surface_set_target(target);
        // Wipes the result of the previous fill, so a draw that does nothing cannot pass on old
        // pixels.
        rt::draw_clear_alpha(rt::c_black, 0);
        rt::matrix_set(rt::matrix_view, rt::matrix_build_identity());
        rt::matrix_set(rt::matrix_projection, rt::matrix_build_identity());
        rt::shader_set(s);
        // The shader's output replaces the pixel unblended, so an alpha below 1 reads back as
        // written and does not scale the colour.
        rt::gpu_set_blendmode_ext(rt::bm_one, rt::bm_zero);
        // One triangle larger than the view: its long side is x + y = 2, which just touches the
        // corner (1, 1), so the square from -1 to 1 is fully covered.
        kaz_test::draw_flat_triangle({{-1, -1, 0}, {3, -1, 0}, {-1, 3, 0}}, rt::c_white);
        rt::shader_reset();
        rt::surface_reset_target();
        return pixel(target, 1, 1);
    }
    rt::Surface target;
    std::vector<rt::Shader> made;
};

TEST_F(ShaderTest, UniformHandlesFollowTheDeclarations) {
    const rt::Shader s = make(R"(
uniform vec4 colour;           // used
uniform float unused;          // optimised away
uniform vec4 lightArray[64];   /* an array, used */
uniform sampler2D extraMap;
void main() { gm_FragColor = colour + lightArray[0] * 0.0; }
)");
    ASSERT_TRUE(s.valid());
    const rt::Uniform colour = rt::shader_get_uniform(s, "colour");
    EXPECT_TRUE(colour.valid());
    // Asking twice gives equal handles, so callers may look a uniform up once and keep it.
    EXPECT_EQ(rt::shader_get_uniform(s, "colour"), colour);
    // Valid although nothing reads it: handles go by what the source declares, not by what is left
    // after linking.
    EXPECT_TRUE(rt::shader_get_uniform(s, "unused").valid());
    EXPECT_TRUE(rt::shader_get_uniform(s, "lightArray").valid());
    EXPECT_TRUE(rt::shader_get_uniform(s, "gm_Matrices").valid());
    EXPECT_FALSE(rt::shader_get_uniform(s, "notDeclared").valid());
    // Arrays are known by their bare name; the indexed form, which GL itself accepts, is not.
    EXPECT_FALSE(rt::shader_get_uniform(s, "lightArray[0]").valid());
    EXPECT_TRUE(rt::shader_get_sampler_index(s, "extraMap").valid());
    EXPECT_TRUE(rt::shader_get_sampler_index(s, "gm_BaseTexture").valid());
    // Samplers and plain uniforms are looked up separately, so a vec4 is not found as a sampler.
    EXPECT_FALSE(rt::shader_get_sampler_index(s, "colour").valid());
    EXPECT_FALSE(rt::shader_get_uniform(rt::Shader{}, "colour").valid());
    // Setting the optimised-away one, or an invalid handle, does nothing and does not fail.
    rt::shader_set_uniform_f(rt::shader_get_uniform(s, "unused"), 1.0);
    rt::shader_set_uniform_f(rt::Uniform{}, 1.0);
}

TEST_F(ShaderTest, UniformValuesPersistPerShader) {
    const std::string fragment = "uniform vec4 colour;\nvoid main() { gm_FragColor = colour; }\n";
    const rt::Shader a = make(fragment);
    const rt::Shader b = make(fragment);
    // Neither shader is current yet; each value must wait with its own shader until fill draws
    // with it.
    rt::shader_set_uniform_f(rt::shader_get_uniform(a, "colour"), 1, 0, 0, 1);
    rt::shader_set_uniform_f(rt::shader_get_uniform(b, "colour"), 0, 0, 1, 1);
    EXPECT_EQ(fill(a), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(fill(b), (Rgba{0, 0, 255, 255}));
    // Drawing with b in between must not have changed what a holds.
    EXPECT_EQ(fill(a), (Rgba{255, 0, 0, 255}));
    // Fewer values than components: the rest keep theirs.
    rt::shader_set_uniform_f(rt::shader_get_uniform(a, "colour"), 0, 1);
    // Red goes to 0 and green to 1, while blue stays 0 and alpha stays 1 from the first call.
    EXPECT_EQ(fill(a), (Rgba{0, 255, 0, 255}));
}

// Values are held per shader: the same value set in one shader is not taken as set in another.
TEST_F(ShaderTest, TheSameValueInAnotherShaderIsSetThere) {
    const std::string fragment = "uniform vec4 colour;\nvoid main() { gm_FragColor = colour; }\n";
    const rt::Shader a = make(fragment), b = make(fragment);
    const rt::Uniform ua = rt::shader_get_uniform(a, "colour"), ub = rt::shader_get_uniform(b, "colour");
    rt::shader_set_uniform_f(ua, 1, 0, 0, 1);
    // The same numbers as the call before, for another shader. Taking them as already set would
    // leave b without its red.
    rt::shader_set_uniform_f(ub, 1, 0, 0, 1);
    EXPECT_EQ(fill(b), (Rgba{255, 0, 0, 255}));
    rt::shader_set_uniform_f(ub, 0, 0, 1, 1);
    rt::shader_set_uniform_f(ua, 0, 0, 1, 1);
    EXPECT_EQ(fill(a), (Rgba{0, 0, 255, 255}));
    // An array after a plain value of the same components, and back.
    const std::vector<double> green = {0, 1, 0, 1};
    // The array setter has to replace the value the plain setter left, and the plain setter below
    // has to replace the array's.
    rt::shader_set_uniform_f_array(ua, green);
    EXPECT_EQ(fill(a), (Rgba{0, 255, 0, 255}));
    rt::shader_set_uniform_f(ua, 0, 0, 1);  // alpha keeps 1
    EXPECT_EQ(fill(a), (Rgba{0, 0, 255, 255}));
    // Still the blue given to b earlier: the later changes to a did not reach it.
    EXPECT_EQ(fill(b), (Rgba{0, 0, 255, 255}));
}

// A value equal to the one held but for its bits (-0 after 0, NaN after NaN) still reaches the
// shader as given. Red: v is -0; green: v is a NaN.
TEST_F(ShaderTest, ValuesAreComparedBitForBit) {
    // Works on the bits because 0.0 == -0.0 is true and a NaN equals nothing. An exponent of all
    // ones with a non-zero fraction is a NaN; the sign bit alone is -0.
    const rt::Shader s = make(R"(
uniform float v;
void main() {
    uint bits = floatBitsToUint(v);
    bool nan = (bits & 0x7f800000u) == 0x7f800000u && (bits & 0x007fffffu) != 0u;
    gm_FragColor = vec4(bits == 0x80000000u ? 1.0 : 0.0, nan ? 1.0 : 0.0, 0.0, 1.0);
}
)");
    const rt::Uniform v = rt::shader_get_uniform(s, "v");
    // The order matters, since each step is compared with the value held from the one before: 0 to
    // -0 and back are equal as numbers, and the repeated NaN is unequal to itself. The final 1.0
    // shows that a NaN can be replaced.
    const struct {
        double value;
        Rgba expected;
    } steps[] = {{0.0, {0, 0, 0, 255}},
                 {-0.0, {255, 0, 0, 255}},
                 {0.0, {0, 0, 0, 255}},
                 {std::nan(""), {0, 255, 0, 255}},
                 {std::nan(""), {0, 255, 0, 255}},
                 {1.0, {0, 0, 0, 255}}};
    for (const auto& step : steps) {
        rt::shader_set_uniform_f(v, step.value);
        EXPECT_EQ(fill(s), step.expected) << step.value;
    }
}

// Every submit draws with the current matrices, even when gm_Matrices was set by hand in between.
TEST_F(ShaderTest, MatricesSetByHandGiveWayAtTheNextSubmit) {
    const rt::Shader s = make("void main() { gm_FragColor = vec4(gm_Matrices[MATRIX_WORLD][3].xyz, 1.0); }");
    // The translation comes back as the colour: 0.25, 0.5 and 0.75 of 255 are about 64, 128 and
    // 191.
    rt::matrix_set(rt::matrix_world, rt::matrix_build(0.25, 0.5, 0.75, 0, 0, 0, 1, 1, 1));
    EXPECT_TRUE(near(fill(s), {64, 128, 191, 255}, 1));
    // Enough for five 4 by 4 matrices. If the zeros survived to the draw, the first three channels
    // would read 0.
    const std::vector<double> zeros(80, 0.0);
    rt::shader_set_uniform_matrix_array(rt::shader_get_uniform(s, "gm_Matrices"), zeros);
    // The world matrix has not changed since the last fill, so uploading only after a matrix_set
    // would not be enough.
    EXPECT_TRUE(near(fill(s), {64, 128, 191, 255}, 1));
    rt::matrix_set(rt::matrix_world, rt::matrix_build(0.125, 0.25, 1, 0, 0, 0, 1, 1, 1));
    EXPECT_TRUE(near(fill(s), {32, 64, 255, 255}, 1));
}

// Each shader holds its own stages; a texture bound for one is not taken as bound for the other.
TEST_F(ShaderTest, StagesOfTwoShadersTakeTurnsOnTheirUnits) {
    const std::string fragment =
        "uniform sampler2D extraMap;\nvoid main() { gm_FragColor = texture(extraMap, vec2(0.5)); }\n";
    // The same source twice, so the samplers of both shaders can end up on the same texture unit.
    const rt::Shader a = make(fragment), b = make(fragment);
    const std::vector<std::uint8_t> redPixel = {255, 0, 0, 255}, bluePixel = {0, 0, 255, 255};
    const rt::Sprite red = rt::sprite_create_from_rgba(1, 1, redPixel);
    const rt::Sprite blue = rt::sprite_create_from_rgba(1, 1, bluePixel);
    rt::texture_set_stage(rt::shader_get_sampler_index(a, "extraMap"), rt::sprite_get_texture(red, 0));
    rt::texture_set_stage(rt::shader_get_sampler_index(b, "extraMap"), rt::sprite_get_texture(blue, 0));
    // The second round returns to a after b has bound its own texture; a binding wrongly taken as
    // still in place would show blue.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(fill(a), (Rgba{255, 0, 0, 255}));
        EXPECT_EQ(fill(b), (Rgba{0, 0, 255, 255}));
    }
    rt::sprite_delete(red);
    rt::sprite_delete(blue);
}

TEST_F(ShaderTest, ValuesConvertToTheDeclaredType) {
    const rt::Shader s = make(R"(
uniform int flag;
uniform float amount;
void main() { gm_FragColor = vec4(float(flag) * 0.5, amount, 0.0, 1.0); }
)");
    // A real goes to an int uniform and an integer to a float one. Flag 1 * 0.5 gives about 128
    // and amount 1 gives 255; bits passed on unconverted would give neither.
    rt::shader_set_uniform_f(rt::shader_get_uniform(s, "flag"), 1.0);
    rt::shader_set_uniform_i(rt::shader_get_uniform(s, "amount"), 1);
    EXPECT_TRUE(near(fill(s), {128, 255, 0, 255}, 1));
}

TEST_F(ShaderTest, IntegerUniformsFromRealsSaturateAndNaNGivesZero) {
    // The last test is written as less than -2147483647 because only the smallest int,
    // -2147483648, satisfies it.
    const rt::Shader s = make(R"(
uniform ivec3 v;
void main() {
    gm_FragColor = vec4(v.x == 0 ? 1.0 : 0.0, v.y == 2147483647 ? 1.0 : 0.0, v.z < -2147483647 ? 1.0 : 0.0, 1.0);
}
)");
    const rt::Uniform v = rt::shader_get_uniform(s, "v");
    // A plain C++ cast of NaN or 1e300 to int is undefined, so the conversion has to handle them
    // itself: NaN gives 0, the others the largest and smallest int.
    rt::shader_set_uniform_f(v, std::nan(""), 1e300, -1e300);
    EXPECT_EQ(fill(s), (Rgba{255, 255, 255, 255}));
    // Makes all three conditions false, so the array pass below cannot succeed on values left from
    // the first pass.
    rt::shader_set_uniform_i(v, 1, 0, 0);
    ASSERT_EQ(fill(s), (Rgba{0, 0, 0, 255}));
    const std::vector<double> values = {std::nan(""), 1e300, -1e300};
    rt::shader_set_uniform_f_array(v, values);
    EXPECT_EQ(fill(s), (Rgba{255, 255, 255, 255}));
}

TEST_F(ShaderTest, FloatArrayFillsVectorsInOrderAndPadsTheLast) {
    const rt::Shader s = make(R"(
uniform vec4 values[4];
void main() { gm_FragColor = values[1] + values[3]; }
)");
    // Ten values fill elements 0 and 1 and half of element 2.
    const std::vector<double> values = {9, 9, 9, 9, 0.25, 0.5, 9, 9, 9, 9};  // element 3 never written
    rt::shader_set_uniform_f_array(rt::shader_get_uniform(s, "values"), values);
    // Unlike the plain setter, which keeps components it is not given, the array setter pads its
    // last element. The old 9, 9 in element 1 must go, or blue and alpha would read 255 instead of
    // 0.
    const std::vector<double> again = {0, 0, 0, 0, 0.25, 0.5};  // element 1 partly: zeros after
    rt::shader_set_uniform_f_array(rt::shader_get_uniform(s, "values"), again);
    EXPECT_TRUE(near(fill(s), {64, 128, 0, 0}, 1));
}

TEST_F(ShaderTest, MatricesArriveAsRowVectorData) {
    // Column 3 of the GLSL matrix is the runtime's elements 12..15: the translation.
    const rt::Shader s = make(R"(
void main() { gm_FragColor = vec4(gm_Matrices[MATRIX_WORLD][3].xyz, 1.0); }
)");
    // No rotation and a scale of 1, so the translation is the only part that differs from
    // identity.
    const rt::Matrix world = rt::matrix_build(0.25, 0.5, 0.75, 0, 0, 0, 1, 1, 1);
    rt::matrix_set(rt::matrix_world, world);
    EXPECT_TRUE(near(fill(s), {64, 128, 191, 255}, 1));
}

TEST_F(ShaderTest, WorldViewProjectionAppliesWorldFirst) {
    // The world moves the triangle right by one NDC unit, the view halves x: world first puts the left
    // edge at x = 0 (from pixel column 4 on); view first would put it at 0.5 (column 6).
    const rt::Surface wide = rt::surface_create(8, 1);
    rt::surface_set_target(wide);
    rt::draw_clear_alpha(rt::c_black, 0);
    rt::matrix_set(rt::matrix_world, rt::matrix_build(1, 0, 0, 0, 0, 0, 1, 1, 1));
    rt::matrix_set(rt::matrix_view, rt::matrix_build(0, 0, 0, 0, 0, 0, 0.5, 1, 1));
    rt::matrix_set(rt::matrix_projection, rt::matrix_build_identity());
    // A left edge at -1 becomes (-1 + 1) * 0.5 = 0 with world first, and -1 * 0.5 + 1 = 0.5 with
    // view first; column is (x + 1) * 4. The other corners lie far enough out that the single row
    // is covered from that edge to the right.
    kaz_test::draw_flat_triangle({{-1, -3, 0}, {5, -3, 0}, {-1, 9, 0}}, rt::c_white);
    rt::surface_reset_target();
    EXPECT_EQ(pixel(wide, 3, 0).a, 0);
    EXPECT_EQ(pixel(wide, 4, 0).a, 255);
    rt::surface_free(wide);
}

TEST_F(ShaderTest, ColourElementsReachTheirAttributesByteForByte) {
    // Shows the middle one of three colours. The other two are added times 0.0, which keeps them
    // in use as attributes without changing the result.
    const rt::Shader s = make(R"(
in vec4 v_second;
void main() { gm_FragColor = v_second; }
)",
                              R"(
in vec3 in_Position;
in vec4 in_Colour;
in vec4 in_Colour2;
in vec4 in_Colour3;
out vec4 v_second;
void main() {
    gl_Position = gm_Matrices[MATRIX_WORLD_VIEW_PROJECTION] * vec4(in_Position, 1.0);
    v_second = in_Colour2 + 0.0 * (in_Colour + in_Colour3);
}
)");
    rt::vertex_format_begin();
    rt::vertex_format_add_position_3d();
    rt::vertex_format_add_colour();
    rt::vertex_format_add_colour();
    rt::vertex_format_add_colour();
    const rt::VertexFormat f = rt::vertex_format_end();
    const rt::VertexBuffer vb = rt::vertex_create_buffer();
    rt::vertex_begin(vb, f);
    // The values of each vertex must be written in the order of the format: the position, then the
    // first, second and third colour.
    for (const auto& [x, y] : {std::pair{-1, -1}, {3, -1}, {-1, 3}}) {
        rt::vertex_position_3d(vb, x, y, 0);
        rt::vertex_ubyte4(vb, 255, 255, 255, 255);
        // Four different bytes, unlike those of its neighbours, so a swapped channel or the wrong
        // colour element is visible.
        rt::vertex_ubyte4(vb, 10, 20, 30, 40);
        rt::vertex_ubyte4(vb, 0, 0, 0, 0);
    }
    rt::vertex_end(vb);
    rt::surface_set_target(target);
    rt::draw_clear_alpha(rt::c_black, 0);
    rt::shader_set(s);
    // Normal blending would scale the colour by the alpha of 40; here the bytes must come through
    // exactly.
    rt::gpu_set_blendmode_ext(rt::bm_one, rt::bm_zero);
    rt::vertex_submit(vb, rt::pr_trianglelist, rt::no_texture);
    rt::shader_reset();
    rt::surface_reset_target();
    EXPECT_EQ(pixel(target, 0, 0), (Rgba{10, 20, 30, 40}));
    rt::vertex_delete_buffer(vb);
    // Deleted after the buffer that was filled with this format.
    rt::vertex_format_delete(f);
}

TEST_F(ShaderTest, SamplerStagesBindTheirTexturesAndNoTextureReadsWhite) {
    // fill submits with no texture, so the base texture reads white and the product is the colour
    // of extraMap alone.
    const rt::Shader s = make(R"(
uniform sampler2D extraMap;
void main() { gm_FragColor = texture(extraMap, vec2(0.5)) * texture2D(gm_BaseTexture, vec2(0.5)); }
)");
    const std::vector<std::uint8_t> red = {255, 0, 0, 255};
    const rt::Sprite sprite = rt::sprite_create_from_rgba(1, 1, red);
    const rt::Sampler extra = rt::shader_get_sampler_index(s, "extraMap");
    rt::texture_set_stage(extra, rt::sprite_get_texture(sprite, 0));
    EXPECT_EQ(fill(s), (Rgba{255, 0, 0, 255}));
    rt::texture_set_stage(extra, rt::no_texture);
    EXPECT_EQ(fill(s), (Rgba{255, 255, 255, 255}));
    // Bound again first, so that the delete below hits a texture that is in use on the stage.
    rt::texture_set_stage(extra, rt::sprite_get_texture(sprite, 0));
    rt::sprite_delete(sprite);  // a dead texture reads white too
    EXPECT_EQ(fill(s), (Rgba{255, 255, 255, 255}));
}

TEST_F(ShaderTest, CompileErrorsReportTheShaderAndGiveNoHandle) {
    rt::LogCapture log;
    // Created directly rather than through make, so that the error can be looked up under a name
    // of its own.
    const rt::Shader s = rt::shader_create("sh_broken", kPassVertex, "void main() { gm_FragColor = nope; }");
    EXPECT_FALSE(s.valid());
    EXPECT_TRUE(log.contains(rt::LogKind::error, "sh_broken"));
    // Setting the invalid handle must leave no shader current.
    rt::shader_set(s);
    EXPECT_FALSE(rt::shader_current().valid());
}

TEST_F(ShaderTest, ShadersAreFoundByName) {
    // Counts are compared with this start value, so shaders that already exist do not matter.
    const int before = rt::shader_live_count();
    const rt::Shader s =
        rt::shader_create("sh_named", kPassVertex, "void main() { gm_FragColor = vec4(1.0); }");
    EXPECT_EQ(rt::shader_find("sh_named"), s);
    EXPECT_FALSE(rt::shader_find("sh_other").valid());
    EXPECT_EQ(rt::shader_live_count(), before + 1);
    rt::shader_set(s);
    EXPECT_EQ(rt::shader_current(), s);
    // The shader is current when it is deleted, so the delete must also clear the current shader
    // and release the name.
    rt::shader_delete(s);
    EXPECT_FALSE(rt::shader_current().valid());
    EXPECT_FALSE(rt::shader_find("sh_named").valid());
    EXPECT_EQ(rt::shader_live_count(), before);
}

TEST_F(ShaderTest, AVersionLineOfTheSourceIsDropped) {
    // GLSL allows a version line only ahead of all other code, so it could not stay once the
    // runtime's own declarations come before the source.
    const rt::Shader s = make("#version 100\nvoid main() { gm_FragColor = vec4(1.0, 0.0, 0.0, 1.0); }\n");
    ASSERT_TRUE(s.valid());
    EXPECT_EQ(fill(s), (Rgba{255, 0, 0, 255}));
}

TEST_F(ShaderTest, GlslEsStyleSourcesCompile) {
    // attribute, varying, texture2D and the precision line belong to the older GLSL ES style. The
    // vertex stage writes a constant texture coordinate because fill's vertices carry none.
    const rt::Shader s = make(R"(
precision mediump float;
varying vec2 v_vTexcoord;
void main() { gm_FragColor = texture2D(gm_BaseTexture, v_vTexcoord); }
)",
                              R"(
attribute vec3 in_Position;
varying vec2 v_vTexcoord;
void main() {
    v_vTexcoord = vec2(0.0);
    gl_Position = gm_Matrices[MATRIX_WORLD_VIEW_PROJECTION] * vec4(in_Position, 1.0);
}
)");
    ASSERT_TRUE(s.valid());
    // White is the base texture when none is given, sampled through the varying.
    EXPECT_EQ(fill(s), (Rgba{255, 255, 255, 255}));
}

}  // namespace
