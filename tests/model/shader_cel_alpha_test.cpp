// Cel banding and the alpha discard of the model shaders.
#include <kaz/model/draw.h>
#include <kaz/model/globals.h>
#include <kaz/model/light.h>
#include <kaz/runtime/gpu/state.h>
#include "tests/model/draw_scene.h"

namespace kaz_test {
namespace {

// Each case draws one small square and reads back the centre pixel. The banding cases add their
// lights first, then pass a material with celSteps of 4, or with none, to draw_square. The alpha
// cases go through drawn, which turns the pixel into a yes or no by its red value. GetParam
// supplies the material type, which also decides what the vertex must hold.
class CelTest : public DrawTest, public ::testing::WithParamInterface<int> {
  protected:
    std::array<int, 4> draw_square(const MaterialRow& m, int texture) {
        const int type = GetParam();
        const int model = make_model({m}, {{centre_quad(0.002f, facing_vertex(type)), 0, texture}});
        kaz_model_draw(model);
        return centre_pixel();
    }
    MaterialRow cel_material() {
        MaterialRow m = material_of_type(GetParam());
        m.celSteps = 4;
        return m;
    }
};

TEST_P(CelTest, ShadeRoundsToTheNearestBand) {
    struct Case {
        double light, banded;
    };
    // Half-way (0.375) goes down; all else to the nearest quarter.
    for (const Case c :
         {Case{0.45, 0.5}, Case{0.375, 0.25}, Case{0.2, 0.25}, Case{0.1, 0.0}, Case{0.9, 1.0}}) {
        SCOPED_TRACE(c.light);
        clear_frame();
        // Without this the lights of earlier rounds would add up: the second round would be lit by
        // 0.45 + 0.375.
        kaz_light_clear();
        kaz_light_add_direction(std::vector<double>{0, 0, 1}, std::vector<double>{c.light, c.light, c.light},
                                1.0);
        expect_rgb(draw_square(cel_material(), solid_texture(255, 255, 255)), c.banded, c.banded, c.banded,
                   2);
    }
}

TEST_P(CelTest, SpecularRoundsInVertexShadingAndFloorsElsewhere) {
    // A black texture leaves the specular light alone: 0.45 of a white light.
    kaz_light_add_direction(std::vector<double>{0, 0, 1}, std::vector<double>{1, 1, 1}, 1.0);
    MaterialRow m = cel_material();
    m.reflectivity = 0.45;
    m.damping = 1;
    // In quarter bands 0.45 x 4 = 1.8, which rounds to 2 (0.5) but floors to 1 (0.25).
    const double banded = GetParam() == 1 ? 0.5 : 0.25;
    expect_rgb(draw_square(m, solid_texture(0, 0, 0)), banded, banded, banded, 2);
}

TEST_P(CelTest, NoBandingWithoutSteps) {
    kaz_light_add_direction(std::vector<double>{0, 0, 1}, std::vector<double>{0.45, 0.45, 0.45}, 1.0);
    expect_rgb(draw_square(material_of_type(GetParam()), solid_texture(255, 255, 255)), 0.45, 0.45, 0.45);
}

// Type 0 is unlit, so it has no shade to band.
INSTANTIATE_TEST_SUITE_P(LitTypes, CelTest, ::testing::Values(1, 2, 3, 4, 5),
                         [](const auto& info) { return "type" + std::to_string(info.param); });

class AlphaDiscardTest : public DrawTest {
  protected:
    // Blending off: a drawn fragment shows its colour whatever its alpha.
    bool drawn(int type, int textureAlpha, int vertexAlpha = 255) {
        clear_frame();
        rt::gpu_set_blendenable(false);
        Vertex v = facing_vertex(type);
        // Types 2, 3 and 5 keep a direction in the colour slot, so vertexAlpha has no effect for
        // them.
        if (type == 0 || type == 1 || type == 4) v.colour[3] = vertexAlpha;
        // Full ambient light shows the white texture at full red on lit types too, so a red of 128
        // or less means the fragment was discarded.
        KAZ_ambientColor = {1, 1, 1};
        const int model = make_model({material_of_type(type)},
                                     {{centre_quad(0.1f, v), 0, solid_texture(255, 255, 255, textureAlpha)}});
        kaz_model_draw(model);
        rt::gpu_set_blendenable(true);
        return centre_pixel()[0] > 128;
    }
};

class AlphaTest : public AlphaDiscardTest, public ::testing::WithParamInterface<int> {};

TEST_F(AlphaDiscardTest, BasicTestsTheProductWithTheVertexAlpha) {
    // The texture alpha 4 alone would pass the 0.01 limit, so only the product explains the
    // discard.
    EXPECT_FALSE(drawn(0, 4, 128));  // 0.0157 x 0.502 = 0.0079
    EXPECT_TRUE(drawn(0, 6, 128));   // 0.0235 x 0.502 = 0.0118
}

TEST_F(AlphaDiscardTest, LitShadersTestTheTextureAlphaAlone) {
    for (const int type : {1, 4}) {
        EXPECT_TRUE(drawn(type, 6, 128)) << type;
        // With a vertex alpha of 0 the product would be 0, yet the square is drawn.
        EXPECT_TRUE(drawn(type, 3, 0)) << type;
    }
}

TEST_P(AlphaTest, DiscardsBelowOnePercent) {
    EXPECT_FALSE(drawn(GetParam(), 2));  // 0.0078
    EXPECT_TRUE(drawn(GetParam(), 3));   // 0.0118
    EXPECT_TRUE(drawn(GetParam(), 255));
}

INSTANTIATE_TEST_SUITE_P(Types, AlphaTest, ::testing::Values(0, 1, 2, 3, 4, 5),
                         [](const auto& info) { return "type" + std::to_string(info.param); });

}  // namespace
}  // namespace kaz_test
