// Each material shader lit by known lights against a known ambient colour gives what its formulas
// give: rgb = specular + rim + (ambient + shade) x colour x texture.
#include <cmath>

#include <kaz/model/draw.h>
#include <kaz/model/globals.h>
#include <kaz/model/light.h>
#include <kaz/runtime/matrices.h>
#include "tests/model/draw_scene.h"

namespace kaz_test {
namespace {

constexpr double kTexel[3] = {200 / 255.0, 150 / 255.0, 100 / 255.0};
const std::vector<double> kIntoScreen = {0, 0, 1};

class ShaderLightingTest : public DrawTest {
  protected:
    // Draws a small square facing the camera with one material and returns its centre pixel.
    std::array<int, 4> draw_square(const MaterialRow& m, int texture, Vertex vertex) {
        const int model = make_model({m}, {{centre_quad(0.01f, vertex), 0, texture}});
        kaz_model_draw(model);
        return centre_pixel();
    }
    std::array<int, 4> draw_square(int type, int texture) {
        return draw_square(material_of_type(type), texture, facing_vertex(type));
    }
};

struct TypeCase {
    int type;
};

class EveryMaterialType : public ShaderLightingTest, public ::testing::WithParamInterface<TypeCase> {};
class LitMaterialType : public EveryMaterialType {};

TEST_P(EveryMaterialType, DirectionalLightAndAmbient) {
    const TypeCase c = GetParam();
    KAZ_ambientColor = {0.2, 0.1, 0.3};
    kaz_light_add_direction(kIntoScreen, std::vector<double>{0.6, 0.4, 0.2}, 1.0);
    const auto got = draw_square(c.type, solid_texture(200, 150, 100));
    if (c.type == 0) {
        expect_rgb(got, kTexel[0], kTexel[1], kTexel[2]);  // unlit
    } else {
        expect_rgb(got, (0.2 + 0.6) * kTexel[0], (0.1 + 0.4) * kTexel[1], (0.3 + 0.2) * kTexel[2]);
    }
}

TEST_P(EveryMaterialType, NoLightsLeaveAmbientTimesTexture) {
    const TypeCase c = GetParam();
    KAZ_ambientColor = {0.5, 0.25, 1.0};
    const auto got = draw_square(c.type, solid_texture(200, 150, 100));
    if (c.type == 0) {
        expect_rgb(got, kTexel[0], kTexel[1], kTexel[2]);
    } else {
        expect_rgb(got, 0.5 * kTexel[0], 0.25 * kTexel[1], kTexel[2]);
    }
}

TEST_P(LitMaterialType, LightFromBehindAddsNothing) {
    const TypeCase c = GetParam();
    KAZ_ambientColor = {0.2, 0.2, 0.2};
    kaz_light_add_direction(std::vector<double>{0, 0, -1}, std::vector<double>{1, 1, 1}, 1.0);
    expect_rgb(draw_square(c.type, solid_texture(255, 255, 255)), 0.2, 0.2, 0.2);
}

TEST_P(LitMaterialType, SpecularOfAMirrorDirection) {
    const TypeCase c = GetParam();
    // A black texture leaves only the specular light; its reflection points straight at the camera.
    kaz_light_add_direction(kIntoScreen, std::vector<double>{1, 0.5, 0.25}, 1.0);
    MaterialRow m = material_of_type(c.type);
    m.reflectivity = 0.4;
    m.damping = 2;
    expect_rgb(draw_square(m, solid_texture(0, 0, 0), facing_vertex(c.type)), 0.4, 0.2, 0.1);
}

TEST_P(LitMaterialType, SpecularFollowsTheCameraThroughATurnedView) {
    // The camera at C looks at a square at the origin facing -z; the light is the mirror image of C's
    // direction, so its reflection points at the camera only if the shader finds the camera at C.
    const double C[3] = {3, -2, -5};
    rt::matrix_set(rt::matrix_view, rt::matrix_build_lookat(C[0], C[1], C[2], 0, 0, 0, 0, 1, 0));
    rt::matrix_set(rt::matrix_projection,
                   rt::matrix_build_projection_perspective_fov(-40, -4.0 / 3, 0.1, 100));
    const double len = std::sqrt(C[0] * C[0] + C[1] * C[1] + C[2] * C[2]);
    kaz_light_add_direction(std::vector<double>{C[0] / len, C[1] / len, -C[2] / len},
                            std::vector<double>{1, 1, 1}, 1.0);
    MaterialRow m = material_of_type(GetParam().type);
    m.reflectivity = 0.5;
    m.damping = 64;  // a camera a few degrees off would lose most of the highlight
    Vertex v = facing_vertex(GetParam().type);
    v.position[2] = 0;
    const int model = make_model({m}, {{centre_quad(0.05f, v), 0, solid_texture(0, 0, 0)}});
    kaz_model_draw(model);
    expect_rgb(centre_pixel(), 0.5, 0.5, 0.5);
}

TEST_P(EveryMaterialType, SpecularNeedsDampingAndReflectivity) {
    const TypeCase c = GetParam();
    kaz_light_add_direction(kIntoScreen, std::vector<double>{1, 1, 1}, 1.0);
    MaterialRow m = material_of_type(c.type);
    m.reflectivity = 0.4;
    m.damping = 0;
    expect_rgb(draw_square(m, solid_texture(0, 0, 0), facing_vertex(c.type)), 0, 0, 0);
}

TEST_P(LitMaterialType, IntensityScalesTheColour) {
    const TypeCase c = GetParam();
    kaz_light_add_direction(kIntoScreen, std::vector<double>{0.5, 0.25, 0.125}, 1.5);
    expect_rgb(draw_square(c.type, solid_texture(255, 255, 255)), 0.75, 0.375, 0.1875);
}

// Types 2 and 5 read the default normal map, which with a normal-map factor of 0 keeps the normal.
INSTANTIATE_TEST_SUITE_P(Types, EveryMaterialType,
                         ::testing::Values(TypeCase{0}, TypeCase{1}, TypeCase{2}, TypeCase{3}, TypeCase{4},
                                           TypeCase{5}),
                         [](const auto& info) { return "type" + std::to_string(info.param.type); });
INSTANTIATE_TEST_SUITE_P(Types, LitMaterialType,
                         ::testing::Values(TypeCase{1}, TypeCase{2}, TypeCase{3}, TypeCase{4}, TypeCase{5}),
                         [](const auto& info) { return "type" + std::to_string(info.param.type); });

TEST_F(ShaderLightingTest, VertexColourMultipliesTheLitTexture) {
    KAZ_ambientColor = {0.25, 0.25, 0.25};
    kaz_light_add_direction(kIntoScreen, std::vector<double>{0.5, 0.5, 0.5}, 1.0);
    for (const int type : {1, 4}) {
        clear_frame();
        Vertex v = facing_vertex(type);
        v.colour = {255, 51, 0, 255};
        expect_rgb(draw_square(material_of_type(type), solid_texture(255, 255, 255), v), 0.75, 0.15, 0);
    }
}

TEST_F(ShaderLightingTest, RimLightWhereTheSurfaceTurnsAway) {
    // The normal turned 60 degrees from the camera: E . N = 0.5, rim = factor x 0.5^power.
    const float s = std::sqrt(3.0f) / 2;
    for (const int type : {1, 2, 3, 4, 5}) {
        clear_frame();
        Vertex v = facing_vertex(type);
        v.normal = {s, 0, -0.5f};
        if (type == 2 || type == 5) v.colour = {128, 255, 128, 255};  // tangent (0, 1, 0)
        MaterialRow m = material_of_type(type);
        m.rimPower = 2;
        m.rimFactor = 0.8;
        SCOPED_TRACE(type);
        expect_rgb(draw_square(m, solid_texture(0, 0, 0), v), 0.2, 0.2, 0.2);
    }
}

TEST_F(ShaderLightingTest, RimLightNeedsAPower) {
    Vertex v = facing_vertex(1);
    v.normal = {1, 0, 0};
    MaterialRow m = material_of_type(1);
    m.rimFactor = 1;
    expect_rgb(draw_square(m, solid_texture(0, 0, 0), v), 0, 0, 0);
}

}  // namespace
}  // namespace kaz_test
