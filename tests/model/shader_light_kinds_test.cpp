// The light list as the lit shaders read it: capacities, point-light range and attenuation, the cone's
// edge, and a light exactly at the surface.
#include <cmath>

#include <kaz/model/draw.h>
#include <kaz/model/globals.h>
#include <kaz/model/light.h>
#include "tests/model/draw_scene.h"

namespace kaz_test {
namespace {

const std::vector<double> kWhite = {1, 1, 1};

class LightKindsTest : public DrawTest, public ::testing::WithParamInterface<int> {
  protected:
    // A tiny white square facing the camera, 0.5 in front of it, so the per-vertex shaders see about
    // the same light at every corner.
    std::array<int, 4> draw_square() {
        const int type = GetParam();
        const int model =
            make_model({material_of_type(type)}, {{centre_quad(0.002f, facing_vertex(type)), 0, white_}});
        kaz_model_draw(model);
        return centre_pixel();
    }
    void expect_light(double share) {
        const auto got = draw_square();
        expect_rgb(got, share, share, share);
    }
    void SetUp() override {
        DrawTest::SetUp();
        white_ = solid_texture(255, 255, 255);
    }
    int white_ = 0;
};

TEST_P(LightKindsTest, TwentyLightsOfWhichTheShaderUsesItsCapacity) {
    for (int i = 0; i < 20; ++i) {
        kaz_light_add_direction(std::vector<double>{0, 0, 1}, std::vector<double>{0.04, 0.04, 0.04}, 1.0);
    }
    const int used = GetParam() == 1 ? 4 : 16;
    expect_light(0.04 * used);
}

TEST_P(LightKindsTest, PointLightAtHalfItsRange) {
    kaz_light_add_point(std::vector<double>{0, 0, 0}, 1.0, kWhite, 1.0);  // 0.5 from the surface
    expect_light(0.5625);
}

TEST_P(LightKindsTest, PointLightAtOrBeyondItsRangeAddsNothing) {
    kaz_light_add_point(std::vector<double>{0, 0, 0}, 0.5, kWhite, 1.0);
    kaz_light_add_point(std::vector<double>{0, 0, 0}, 0.3, kWhite, 1.0);
    expect_light(0);
}

TEST_P(LightKindsTest, PointLightColourTimesIntensity) {
    kaz_light_add_point(std::vector<double>{0, 0, 0.25}, 1000.0, std::vector<double>{0.5, 0.25, 1}, 0.5);
    expect_rgb(draw_square(), 0.25, 0.125, 0.5);
}

// A cone 10 in front of the surface, which lies along (0, 0, 1) from it.
struct ConeCase {
    const char* name;
    double axisZ;   // the cone axis is (sqrt(1 - z^2), 0, z)
    double cutoff;  // cosine of the cut-off angle
    double share;
};

TEST_P(LightKindsTest, ConeEdge) {
    const ConeCase cases[] = {
        {"on the axis", 1.0, 0.5, 1.0},
        {"exactly at the cut-off", 0.5, 0.5, 0.0},
        {"outside", 0.25, 0.5, 0.0},
        {"an eighth of the way in", 0.5625, 0.5, 0.5},
        {"a quarter of the way in", 0.625, 0.5, 1.0},
    };
    for (const ConeCase& c : cases) {
        SCOPED_TRACE(c.name);
        clear_frame();
        kaz_light_clear();
        // Cone lights are white and their colour slots hold the axis and the cut-off cosine.
        kaz_light_add_point(std::vector<double>{0, 0, -9.5}, -1000.0,
                            std::vector<double>{std::sqrt(1 - c.axisZ * c.axisZ), 0, c.axisZ}, c.cutoff);
        expect_light(c.share);
    }
}

TEST_P(LightKindsTest, ConeRangeFallsOffUnsquared) {
    // Range 1 at distance 0.5: 1 - 0.25, not squared as for a point light.
    kaz_light_add_point(std::vector<double>{0, 0, 0}, -1.0, std::vector<double>{0, 0, 1}, 0.0);
    expect_light(0.75);
}

TEST_P(LightKindsTest, LightExactlyAtTheSurfaceGivesNoNaN) {
    // The light sits on one corner of a full-picture square: that corner gets no light from it
    // instead of 0/0, and the rest of the surface stays lit normally.
    KAZ_ambientColor = {0.25, 0.25, 0.25};
    const int type = GetParam();
    kaz_light_add_point(std::vector<double>{-1, -1, 0.5}, 100.0, kWhite, 1.0);
    kaz_light_add_point(std::vector<double>{-1, -1, 0.5}, -100.0, std::vector<double>{0, 0, 1}, -1.0);
    const int model =
        make_model({material_of_type(type)}, {{quad(-1, -1, 1, 1, facing_vertex(type)), 0, white_}});
    kaz_model_draw(model);
    for (const auto& [x, y] : {std::pair{1, 1}, std::pair{512, 384}, std::pair{1000, 700}}) {
        const auto got = pixel(x, y);
        SCOPED_TRACE(testing::Message() << x << ", " << y);
        EXPECT_GE(got[0], 60);  // at least the ambient light, 0.25
        EXPECT_EQ(got[0], got[1]);
        EXPECT_EQ(got[1], got[2]);
    }
}

INSTANTIATE_TEST_SUITE_P(LitTypes, LightKindsTest, ::testing::Values(1, 2, 3, 4, 5),
                         [](const auto& info) { return "type" + std::to_string(info.param); });

}  // namespace
}  // namespace kaz_test
