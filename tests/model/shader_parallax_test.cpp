// The parallax search of the normal-mapped shaders: the base texture is read where the eye ray
// meets the height that the normal map's alpha holds.
#include <kaz/model/draw.h>
#include <kaz/model/globals.h>
#include "tests/model/draw_scene.h"

namespace kaz_test {
namespace {

class ParallaxTest : public DrawTest, public ::testing::WithParamInterface<int> {
  protected:
    // A full-picture square whose base texture's red channel is its u coordinate in 256ths; the
    // normal map is flat with height alpha (0: deepest).
    int u_seen_at(int x, double scale, double minSamples, double maxSamples, int alpha = 0) {
        clear_frame();
        KAZ_ambientColor = {1, 1, 1};
        std::vector<std::array<int, 4>> gradient;
        for (int c = 0; c < 256; ++c) gradient.push_back({c, 0, 0, 255});
        MaterialRow m = material_of_type(GetParam());
        m.heightMapScale = scale;
        m.minSamples = minSamples;
        m.maxSamples = maxSamples;
        const int model =
            make_model({m}, {{quad(-1, -1, 1, 1, facing_vertex(GetParam())), 0, texture_of_columns(gradient),
                              solid_texture(128, 128, 255, alpha)}});
        kaz_model_draw(model);
        return pixel(x, 384)[0];
    }
};

TEST_P(ParallaxTest, NoScaleNoShift) {
    EXPECT_EQ(u_seen_at(972, 0, 10, 10), u_seen_at(972, 0, 0, 0));
    EXPECT_NEAR(u_seen_at(972, 0, 10, 10), 0.95 * 256, 1);
}

TEST_P(ParallaxTest, NoStepsNoShift) {
    EXPECT_EQ(u_seen_at(972, 0.1, 0, 0), u_seen_at(972, 0, 0, 0));
}

TEST_P(ParallaxTest, LookingStraightOnNoShift) {
    EXPECT_EQ(u_seen_at(512, 0.1, 10, 10), u_seen_at(512, 0, 0, 0));
}

TEST_P(ParallaxTest, ObliqueViewShiftsAwayFromTheEye) {
    // At x = 0.9 the eye vector is (-0.9, 0, -0.5): the offset is 1.8 x scale along u, and the ray
    // meets the height 1 - 0.1 x 4/3 after about (1 - 0.867) of it, some 0.024 of u.
    const int flat = u_seen_at(972, 0, 0, 0);
    const int deep = u_seen_at(972, 0.1, 10, 10);
    EXPECT_GE(deep - flat, 4);
    EXPECT_LE(deep - flat, 9);
}

TEST_P(ParallaxTest, TopOfTheReliefBarelyShifts) {
    // Height 1 everywhere (alpha 1): the search ends within a step of the top.
    const int flat = u_seen_at(972, 0, 0, 0);
    EXPECT_LE(u_seen_at(972, 0.1, 10, 10, 255) - flat, 2);
}

INSTANTIATE_TEST_SUITE_P(NormalMapped, ParallaxTest, ::testing::Values(2, 5),
                         [](const auto& info) { return "type" + std::to_string(info.param); });

}  // namespace
}  // namespace kaz_test
