// Sequences of draws in which a value or binding the drawing keeps from an earlier draw would be out
// of date: models taking turns, materials and textures changing inside one model, other shaders
// with the same uniform names, target changes, textures deleted and made again, skinned and static
// draws, lights and matrices changing, the demo's shadow passes. Each step's picture must be what
// that draw alone gives.
#include <functional>
#include <iterator>
#include <string>

#include <kaz/model/destroy.h>
#include <kaz/model/draw.h>
#include <kaz/model/globals.h>
#include <kaz/model/light.h>
#include <kaz/model/texture_registry.h>
#include <kaz/runtime/gpu/draw.h>
#include <kaz/runtime/gpu/shader.h>
#include <kaz/runtime/gpu/state.h>
#include <kaz/runtime/gpu/surface.h>
#include <kaz/runtime/matrices.h>
#include <kaz/shaders/programs.h>
#include "tests/model/draw_scene.h"

namespace kaz_test {
namespace {

// A step of a sequence: what it does, and the colour it leaves at a point of the picture.
struct Step {
    std::string what;
    std::function<void()> draw;
    double r, g, b;
    int x = 512, y = 384;
};

class DrawSequenceTest : public DrawTest {
  protected:
    void run(const std::vector<Step>& steps) {
        for (const Step& s : steps) {
            SCOPED_TRACE(s.what);
            clear_frame();
            s.draw();
            expect_rgb(pixel(s.x, s.y), s.r, s.g, s.b);
        }
    }
    // A square at the centre of the material type, with its texture.
    static int square(MaterialRow m, int texture, int normalMap = 7) {
        const int type = static_cast<int>(m.type);
        return make_model({m}, {{centre_quad(0.1f, facing_vertex(type)), 0, texture, normalMap}});
    }
    static std::function<void()> draw(int model) {
        return [model] { kaz_model_draw(model); };
    }
};

TEST_F(DrawSequenceTest, ModelsTakingTurnsKeepTheirOwnMaterialsAndTextures) {
    KAZ_ambientColor = {1, 1, 1};
    const int red = square(material_of_type(1), solid_texture(255, 0, 0));
    const int green = square(material_of_type(1), solid_texture(0, 255, 0));
    const int blue = square(material_of_type(0), solid_texture(0, 0, 255));
    MaterialRow dark = material_of_type(4);  // lit and reflecting: its reflection map on unit 1
    dark.reflectionFactor = 1;
    dark.reflectionMap = solid_texture(64, 64, 64);
    const int reflecting = square(dark, solid_texture(255, 0, 0));
    run({{"red", draw(red), 1, 0, 0},
         {"green", draw(green), 0, 1, 0},
         {"red again", draw(red), 1, 0, 0},
         {"blue, another shader", draw(blue), 0, 0, 1},
         {"reflecting", draw(reflecting), 0.25, 0.25, 0.25},
         {"red after the reflection", draw(red), 1, 0, 0},
         {"reflecting again", draw(reflecting), 0.25, 0.25, 0.25}});
}

// One model whose submodels change material row, texture or normal map from one to the next: each
// is drawn with its own, also where the row or the texture stays the same.
TEST_F(DrawSequenceTest, SubmodelsChangingMaterialOrTextureInsideOneModel) {
    kaz_light_add_direction(std::vector<double>{0, 0, 1}, std::vector<double>{0.45, 0.45, 0.45}, 1);
    MaterialRow smooth = material_of_type(1), banded = material_of_type(1);
    banded.celSteps = 4;  // a shade of 0.45 becomes 0.5
    MaterialRow mapped = material_of_type(2);
    mapped.normalMapFactor = 1;
    const int white = solid_texture(255, 255, 255);
    // The right half of a red | green page: a texture drawn through its rectangle.
    const int green = texture_of_columns({{255, 0, 0, 255}, {0, 255, 0, 255}});
    kaz_texture_set_size(green, 0.5, 0, 0.5, 1);
    // A map that tilts the normal along the tangent: 0.1 of the light reaches the surface.
    const int sideways = texture_of_columns({{0, 128, 128, 255}});
    struct Cell {
        int row, texture, normalMap;
        double r, g, b;
    };
    const Cell cells[] = {
        {0, white, 7, 0.45, 0.45, 0.45},
        {0, green, 7, 0, 0.45, 0},
        {1, green, 7, 0, 0.5, 0},
        {0, green, 7, 0, 0.45, 0},
        {1, white, 7, 0.5, 0.5, 0.5},
        {2, white, 7, 0.45, 0.45, 0.45},
        {2, white, sideways, 0.045, 0.045, 0.045},
        {2, white, 7, 0.45, 0.45, 0.45},
    };
    std::vector<Submodel> submodels;
    const int n = static_cast<int>(std::size(cells));
    const auto left = [&](int k) { return -0.9f + 1.8f * static_cast<float>(k) / static_cast<float>(n); };
    for (int k = 0; k < n; ++k) {
        const Cell& c = cells[k];
        Vertex v = facing_vertex(c.row == 2 ? 2 : 1);
        submodels.push_back({quad(left(k), -0.1f, left(k) + 0.1f, 0.1f, v), c.row, c.texture, c.normalMap});
    }
    kaz_model_draw(make_model({smooth, banded, mapped}, submodels));
    for (int k = 0; k < n; ++k) {
        SCOPED_TRACE(k);
        // A quarter into the square, where the whole page would still be red.
        const int x = static_cast<int>((left(k) + 0.025f + 1) * 512);
        expect_rgb(pixel(x, 384), cells[k].r, cells[k].g, cells[k].b);
    }
}

TEST_F(DrawSequenceTest, OtherShadersWithTheSameUniformNames) {
    KAZ_ambientColor = {0.5, 0.5, 0.5};
    const int white = solid_texture(255, 255, 255);
    const int vertexLit = square(material_of_type(1), white);
    const int pixelLit = square(material_of_type(2), white);
    const rt::Shader own = rt::shader_create("sh_own", R"(
in vec3 in_Position;
void main() { gl_Position = gm_Matrices[MATRIX_WORLD_VIEW_PROJECTION] * vec4(in_Position, 1.0); }
)",
                                             "uniform vec3 ambientColor;\n"
                                             "void main() { gm_FragColor = vec4(ambientColor, 1.0); }\n");
    const auto drawOwn = [&] {
        rt::shader_set(own);
        rt::shader_set_uniform_f(rt::shader_get_uniform(own, "ambientColor"), 1, 0, 0);
        kaz_model_draw_basic(vertexLit, rt::no_texture);
        rt::shader_reset();
    };
    run({{"vertex lit", draw(vertexLit), 0.5, 0.5, 0.5},
         {"pixel lit, the same ambient colour", draw(pixelLit), 0.5, 0.5, 0.5},
         {"a shader of our own sets its ambientColor", drawOwn, 1, 0, 0},
         {"vertex lit again", draw(vertexLit), 0.5, 0.5, 0.5},
         {"pixel lit again", draw(pixelLit), 0.5, 0.5, 0.5}});
    rt::shader_delete(own);
}

TEST_F(DrawSequenceTest, DrawsIntoAnotherTargetAndBack) {
    KAZ_ambientColor = {1, 1, 1};
    const int red = square(material_of_type(1), solid_texture(255, 0, 0));
    const int green = square(material_of_type(1), solid_texture(0, 255, 0));
    const rt::Surface surface = rt::surface_create(64, 32);
    const auto intoSurface = [&](int model) {
        rt::surface_set_target(surface);
        rt::draw_clear(rt::c_black);
        rt::matrix_set(rt::matrix_view, rt::matrix_build_identity());
        rt::matrix_set(rt::matrix_projection, rt::matrix_build_identity());
        kaz_model_draw(model);
        rt::surface_reset_target();
        const auto p = rt::surface_get_pixel(surface, 32, 16);
        return std::array<int, 4>{p[0], p[1], p[2], p[3]};
    };
    kaz_model_draw(red);
    expect_rgb(intoSurface(green), 0, 1, 0);
    expect_rgb(centre_pixel(), 1, 0, 0);  // the frame kept its own picture
    kaz_model_draw(green);
    expect_rgb(centre_pixel(), 0, 1, 0);
    expect_rgb(intoSurface(red), 1, 0, 0);
    rt::surface_free(surface);
}

// GL gives a deleted texture's name to the next texture made; the new one must be bound on every
// unit the old one was.
TEST_F(DrawSequenceTest, TexturesDeletedAndOthersMadeInTheirPlace) {
    KAZ_ambientColor = {1, 1, 1};
    struct Use {
        const char* unit;
        std::function<int(int)> model;  // a model that shows the texture
    };
    const Use uses[] = {
        {"base texture", [](int t) { return square(material_of_type(1), t); }},
        {"reflection map",
         [](int t) {
             MaterialRow m = material_of_type(4);
             m.reflectionFactor = 1;
             m.reflectionMap = t;
             return square(m, solid_texture(0, 0, 0));
         }},
    };
    for (const Use& use : uses) {
        SCOPED_TRACE(use.unit);
        clear_frame();
        const int first = use.model(solid_texture(255, 0, 0));
        kaz_model_draw(first);
        expect_rgb(centre_pixel(), 1, 0, 0);
        kaz_model_destroy(first);
        kaz_texture_delete_unused();
        clear_frame();
        const int second = use.model(solid_texture(0, 0, 255));
        kaz_model_draw(second);
        expect_rgb(centre_pixel(), 0, 0, 1);
    }
}

TEST_F(DrawSequenceTest, SkinnedAndStaticDrawsTakingTurns) {
    KAZ_ambientColor = {1, 1, 1};
    for (const int type : {0, 1, 2}) {
        SCOPED_TRACE(type);
        Vertex v = facing_vertex(type);
        v.bones = {1, 0, 0, 0};
        const int model =
            make_model({material_of_type(type)}, {{centre_quad(0.1f, v), 0, solid_texture(255, 255, 255)}});
        // Bone 1 moves the square half a picture right: its dual part is 0.5 t.
        std::vector<double> sample = {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0.25, 0, 0, 0, 0, 0};
        const auto skinned = [&] { kaz_model_draw(model, sample); };
        const int right = 512 + 256;
        run({{"skinned", skinned, 1, 1, 1, right},
             {"static", draw(model), 1, 1, 1},
             {"skinned again", skinned, 1, 1, 1, right},
             {"static: nothing moved", draw(model), 0, 0, 0, right}});
    }
}

TEST_F(DrawSequenceTest, LightsAndAmbientChangedBetweenDraws) {
    const int model = square(material_of_type(1), solid_texture(255, 255, 255));
    const auto lit = [&](double intensity) {
        return [=] {
            kaz_light_clear();
            kaz_light_add_direction(std::vector<double>{0, 0, 1}, std::vector<double>{1, 1, 1}, intensity);
            kaz_model_draw(model);
        };
    };
    run({{"a quarter", lit(0.25), 0.25, 0.25, 0.25},
         {"three quarters", lit(0.75), 0.75, 0.75, 0.75},
         {"no light",
          [&] {
              kaz_light_clear();
              kaz_model_draw(model);
          },
          0, 0, 0},
         {"a quarter again", lit(0.25), 0.25, 0.25, 0.25},
         {"a quarter and ambient red",
          [&] {
              KAZ_ambientColor = {0.5, 0, 0};
              kaz_model_draw(model);
          },
          0.75, 0.25, 0.25},
         {"ambient black",
          [&] {
              KAZ_ambientColor = {0, 0, 0};
              kaz_model_draw(model);
          },
          0.25, 0.25, 0.25}});
}

TEST_F(DrawSequenceTest, WorldMatrixChangedBetweenDraws) {
    KAZ_ambientColor = {1, 1, 1};
    const int model = square(material_of_type(1), solid_texture(255, 255, 255));
    const auto at = [&](double x) {
        return [=] {
            rt::matrix_set(rt::matrix_world, rt::matrix_build(x, 0, 0, 0, 0, 0, 1, 1, 1));
            kaz_model_draw(model);
        };
    };
    run({{"at the centre", at(0), 1, 1, 1},
         {"moved right", at(0.5), 1, 1, 1, 512 + 256},
         {"moved right: not at the centre", at(0.5), 0, 0, 0},
         {"back at the centre", at(0), 1, 1, 1}});
}

// The demo's shadow: sh_shadow and kaz_model_draw_basic, its colour changed between passes, with
// the toolkit's own draws in between.
TEST_F(DrawSequenceTest, ShadowPassesBetweenModelDraws) {
    KAZ_ambientColor = {1, 1, 1};
    const int shadow = square(material_of_type(0), solid_texture(255, 255, 255));
    const int red = square(material_of_type(1), solid_texture(255, 0, 0));
    const rt::Uniform colour = rt::shader_get_uniform(sh_shadow(), "Colour");
    const auto pass = [&](std::array<double, 4> c, bool set) {
        return [=] {
            rt::shader_set(sh_shadow());
            if (set) rt::shader_set_uniform_f(colour, c[0], c[1], c[2], c[3]);
            kaz_model_draw_basic(shadow, rt::no_texture);
            rt::shader_reset();
        };
    };
    run({{"green shadow", pass({0, 1, 0, 1}, true), 0, 1, 0},
         {"the model", draw(red), 1, 0, 0},
         {"the shadow keeps its colour", pass({}, false), 0, 1, 0},
         {"blue shadow", pass({0, 0, 1, 1}, true), 0, 0, 1},
         {"green again", pass({0, 1, 0, 1}, true), 0, 1, 0},
         {"the model again", draw(red), 1, 0, 0}});
}

}  // namespace
}  // namespace kaz_test
