// Texture reads of the model shaders: the base texture, normal map and reflection map are read
// through their rectangles on the sprite, the reflections blend as their factor says, and missing
// textures fall back to the defaults.
#include <cmath>

#include <kaz/model/draw.h>
#include <kaz/model/globals.h>
#include <kaz/model/light.h>
#include <kaz/model/texture_registry.h>
#include <kaz/runtime/gpu/texture.h>
#include <kaz/runtime/matrices.h>
#include "tests/model/draw_scene.h"

namespace kaz_test {
namespace {

constexpr std::array<int, 4> kBlack = {0, 0, 0, 255};
constexpr std::array<int, 4> kWhite = {255, 255, 255, 255};

class TextureReadTest : public DrawTest {
  protected:
    std::array<int, 4> draw(const MaterialRow& m, const Vertex& v, int texture, int normalMap = 7) {
        const int model = make_model({m}, {{centre_quad(0.1f, v), 0, texture, normalMap}});
        kaz_model_draw(model);
        return centre_pixel();
    }
    // A two-texel page, left and right.
    static int page(std::array<int, 4> left, std::array<int, 4> right, std::array<double, 4> rect) {
        const int id = texture_of_columns({left, right});
        kaz_texture_set_size(id, rect[0], rect[1], rect[2], rect[3]);
        return id;
    }
    static constexpr std::array<double, 4> kLeftHalf{0, 0, 0.5, 1};
    static constexpr std::array<double, 4> kRightHalf{0.5, 0, 0.5, 1};
};

TEST_F(TextureReadTest, BaseTextureThroughItsRectangleInEveryType) {
    KAZ_ambientColor = {1, 1, 1};
    const int redGreen = page({255, 0, 0, 255}, {0, 255, 0, 255}, kRightHalf);
    for (int type = 0; type <= 5; ++type) {
        SCOPED_TRACE(type);
        clear_frame();
        const int model =
            make_model({material_of_type(type)}, {{centre_quad(0.2f, facing_vertex(type)), 0, redGreen}});
        kaz_model_draw(model);
        // Across the whole square: the right half of the page only.
        for (const int x : {410, 512, 612}) expect_rgb(pixel(x, 384), 0, 1, 0);
    }
}

TEST_F(TextureReadTest, NormalMapThroughItsRectangle) {
    kaz_light_add_direction(std::vector<double>{0, 0, 1}, std::vector<double>{1, 1, 1}, 1.0);
    const int white = solid_texture(255, 255, 255);
    for (const int type : {2, 5}) {
        MaterialRow m = material_of_type(type);
        m.normalMapFactor = 1;
        // Left: the flat normal (the mapped normal keeps about 0.1 of the surface normal's z only
        // when the map tilts it); right: a normal along the tangent, 0.1 of it facing the light.
        const std::array<int, 4> flat = {128, 128, 255, 255}, sideways = {0, 128, 128, 255};
        SCOPED_TRACE(type);
        clear_frame();
        const auto lit = draw(m, facing_vertex(type), white, page(flat, sideways, kLeftHalf));
        expect_rgb(lit, 1, 1, 1);
        clear_frame();
        const auto grazing = draw(m, facing_vertex(type), white, page(flat, sideways, kRightHalf));
        expect_rgb(grazing, 0.0995, 0.0995, 0.0995);
    }
}

TEST_F(TextureReadTest, SphereMapThroughItsRectangle) {
    // Facing the camera the sphere-map coordinate is (0.5, 0.5): the middle of the rectangle.
    MaterialRow m = material_of_type(4);
    m.reflectionFactor = 1;
    m.reflectionMap = page(kBlack, kWhite, kLeftHalf);
    expect_rgb(draw(m, facing_vertex(4), solid_texture(255, 0, 0)), 0, 0, 0);
    clear_frame();
    m.reflectionMap = page(kBlack, kWhite, kRightHalf);
    expect_rgb(draw(m, facing_vertex(4), solid_texture(255, 0, 0)), 1, 1, 1);
}

TEST_F(TextureReadTest, EquirectangularMapThroughItsRectangle) {
    // The normal turned 45 degrees about x reflects the view into (0, 1, 0): u = 0.25 of the map.
    const float s = std::sqrt(0.5f);
    Vertex v = facing_vertex(5);
    v.normal = {0, s, -s};
    MaterialRow m = material_of_type(5);
    m.reflectionFactor = 1;
    m.reflectionMap = page(kBlack, kWhite, kRightHalf);
    expect_rgb(draw(m, v, solid_texture(255, 0, 0)), 1, 1, 1);
    clear_frame();
    m.reflectionMap = page(kWhite, kBlack, kRightHalf);
    expect_rgb(draw(m, v, solid_texture(255, 0, 0)), 0, 0, 0);
}

TEST_F(TextureReadTest, EquirectangularMapRunsFromTheSkyAtTheTopRowDown) {
    // The view reflected straight back along -z has d.z = -1: v = 1, the map's bottom row. A map
    // whose top row is white and bottom row black therefore reflects black here; turning the
    // normal so the reflection points up (+z is "up" to the map) would read the white top row.
    const std::uint8_t rows[] = {255, 255, 255, 255, 0, 0, 0, 255};
    const int topWhite = kaz_texture_add(rt::sprite_create_from_rgba(1, 2, rows), "top white", 0);
    MaterialRow m = material_of_type(5);
    m.reflectionFactor = 1;
    m.reflectionMap = topWhite;
    expect_rgb(draw(m, facing_vertex(5), solid_texture(255, 0, 0)), 0, 0, 0);
}

TEST_F(TextureReadTest, FloorSeenByTheCameraScriptsReflectsTheTopRow) {
    // A floor at z = 0 seen from above with the toolkit's camera conventions (z up, negated fov and
    // aspect) reflects the view upward, into the map's top half: the sky of a panorama.
    const std::uint8_t rows[] = {255, 255, 255, 255, 0, 0, 0, 255};
    MaterialRow m = material_of_type(5);
    m.reflectionFactor = 1;
    m.reflectionMap = kaz_texture_add(rt::sprite_create_from_rgba(1, 2, rows), "top white", 0);
    Vertex v = facing_vertex(5);
    v.normal = {0, 0, 1};
    auto at = [&](float x, float y) {
        Vertex c = v;
        c.position = {x, y, 0};
        return c;
    };
    const std::vector<Vertex> floor = {at(-3, -3), at(3, -3), at(3, 3), at(-3, -3), at(3, 3), at(-3, 3)};
    const int model = make_model({m}, {{floor, 0, solid_texture(255, 0, 0)}});
    rt::matrix_set(rt::matrix_view, rt::matrix_build_lookat(8, 0, 3, 0, 0, 0, 0, 0, 1));
    rt::matrix_set(rt::matrix_projection, rt::matrix_build_projection_perspective_fov(-60, -4.0 / 3, 1, 100));
    kaz_model_draw(model);
    expect_rgb(centre_pixel(), 1, 1, 1);
}

struct BlendCase {
    double factor;
    double result;  // with a white lit surface and a reflection of grey 0.6
};

TEST_F(TextureReadTest, ReflectionBlendsByItsFactorAndBrightness) {
    KAZ_ambientColor = {1, 1, 1};
    const int grey = solid_texture(153, 153, 153);
    const int white = solid_texture(255, 255, 255);
    // Factor 1: the reflection alone. 0.5: one mix weighted by the brightness 0.6. 0.25: by 0.3.
    // 0.75: the mix of 0.5, then half-way on to the reflection.
    for (const BlendCase c : {BlendCase{1, 0.6}, BlendCase{0.75, 0.68}, BlendCase{0.5, 0.76},
                              BlendCase{0.25, 0.88}, BlendCase{0, 1}}) {
        for (const int type : {4, 5}) {
            SCOPED_TRACE(testing::Message() << "type " << type << ", factor " << c.factor);
            clear_frame();
            MaterialRow m = material_of_type(type);
            m.reflectionFactor = c.factor;
            m.reflectionMap = grey;
            expect_rgb(draw(m, facing_vertex(type), white), c.result, c.result, c.result);
        }
    }
}

TEST_F(TextureReadTest, MissingBaseTextureDrawsTheDefault) {
    const int gone = solid_texture(255, 0, 0);
    rt::sprite_delete(kaz__texture_entry(gone)->sprite);
    for (const int texture : {-1, gone, 7000}) {
        SCOPED_TRACE(texture);
        clear_frame();
        expect_rgb(draw(material_of_type(0), facing_vertex(0), texture), 128 / 255.0, 128 / 255.0,
                   128 / 255.0);
    }
}

TEST_F(TextureReadTest, MissingNormalMapDrawsTheDefault) {
    kaz_light_add_direction(std::vector<double>{0, 0, 1}, std::vector<double>{1, 1, 1}, 1.0);
    for (const int type : {2, 5}) {
        SCOPED_TRACE(type);
        clear_frame();
        expect_rgb(draw(material_of_type(type), facing_vertex(type), solid_texture(255, 255, 255), -1), 1, 1,
                   1);
    }
}

TEST_F(TextureReadTest, MissingReflectionMapDrawsTheDefault) {
    for (const int type : {4, 5}) {
        SCOPED_TRACE(type);
        clear_frame();
        MaterialRow m = material_of_type(type);
        m.reflectionFactor = 1;  // the reflection alone: the default grey
        expect_rgb(draw(m, facing_vertex(type), solid_texture(255, 0, 0)), 128 / 255.0, 128 / 255.0,
                   128 / 255.0);
    }
}

TEST(ReflectionRect, InsetByOneTexelWhileFiltering) {
    const KazBoundTexture map{rt::Texture{}, {0, 0, 1, 1}, 256};
    const std::array<double, 4> inset = kaz__reflection_rect(map, true);
    EXPECT_DOUBLE_EQ(inset[0], 1.0 / 256);
    EXPECT_DOUBLE_EQ(inset[1], 1.0 / 256);
    EXPECT_DOUBLE_EQ(inset[2], 1 - 2.0 / 256);
    EXPECT_DOUBLE_EQ(inset[3], 1 - 2.0 / 256);
    EXPECT_EQ(kaz__reflection_rect(map, false), map.rect);
}

TEST(ReflectionRect, NoInsetWithoutASprite) {
    const KazBoundTexture none{rt::Texture{}, {0.25, 0.5, 0.5, 0.5}, 0};
    EXPECT_EQ(kaz__reflection_rect(none, true), none.rect);
}

}  // namespace
}  // namespace kaz_test
