// Fine growth: a page packed at a side that is not a power of two is scaled into its sprite, and the
// rectangles stay fractions of the page.
#include <kaz/compiler/compile.h>
#include <kaz/model/texture_registry.h>
#include <kaz/runtime/gpu/draw.h>
#include <kaz/runtime/gpu/texture.h>
#include "tests/compiler/compiler_fixture.h"

namespace kaz_test {
namespace {

// Run with the draw colour the caller left before the compile: the page sprites hold the textures'
// own pixels whatever it is.
class PageSpritesTest : public CompilerTest, public ::testing::WithParamInterface<int> {
  protected:
    void SetUp() override {
        CompilerTest::SetUp();
        rt::draw_set_colour(GetParam());
    }
    // Four 160-pixel textures: the fine page grows 160, 192, 224, 256, 320 and holds them two by two.
    int four_squares() {
        ModelFile f;
        for (int i = 0; i < 4; ++i) {
            const std::string n = std::to_string(i);
            f.textures.push_back(solid_texture("T" + n, 160, 160, {std::uint8_t(60 * i), 0, 0, 255}));
            f.materials.push_back(FileMaterial{.name = "M" + n});
            f.submodels.push_back(FileSubmodel{
                .vertices = triangle_bytes(1), .material = "M" + n, .texture = "T" + n, .normalMap = "T0"});
        }
        return load(f, "Squares.kaz");
    }
};

TEST_P(PageSpritesTest, AFinePageOf320BecomesASpriteOf256) {
    const int m = four_squares();
    kaz_compile_start();
    kaz_compile_add_model(m);
    kaz_compile_end(512, 1, 0);
    EXPECT_EQ(log.count(rt::LogKind::debug, "\tSize 256 is too small. Resizing texpage to 320"), 1);
    const ModelRecord& r = record(m);
    const TextureEntry* second = kaz__texture_entry(r.texInd[1]);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(rt::sprite_get_width(second->sprite), 256);
    EXPECT_EQ(second->uOffset, 0.5);
    EXPECT_EQ(second->vOffset, 0);
    EXPECT_EQ(second->uScale, 0.5);
    // The scaled page still shows texture 1 in its rectangle.
    EXPECT_EQ(rt::sprite_get_pixel(second->sprite, 128 + 64, 64), (Rgba{60, 0, 0, 255}));
}

TEST_P(PageSpritesTest, PagesThatAreNotFineKeepTheirOwnSides) {
    ModelFile f;
    f.textures = {solid_texture("Big", 512, 512, {1, 2, 3, 255}),
                  solid_texture("Small", 100, 100, {4, 5, 6, 255})};
    f.materials = {FileMaterial{.name = "M"}};
    f.submodels = {
        FileSubmodel{.vertices = triangle_bytes(1), .material = "M", .texture = "Big", .normalMap = "Small"}};
    const int m = load(f, "Pages.kaz");
    kaz_compile_start();
    kaz_compile_add_model(m);
    kaz_compile_end(512, 0, 0);
    const TextureEntry* big = kaz__texture_entry(record(m).texInd[0]);
    const TextureEntry* small = kaz__texture_entry(record(m).nomInd[0]);
    EXPECT_EQ(rt::sprite_get_width(big->sprite), 512);
    EXPECT_EQ(rt::sprite_get_width(small->sprite), 128);
    EXPECT_EQ(small->uScale, 100.0 / 128);
    EXPECT_EQ(rt::sprite_get_pixel(small->sprite, 99, 99), (Rgba{4, 5, 6, 255}));
}

INSTANTIATE_TEST_SUITE_P(LeftByTheCaller, PageSpritesTest, kCallersDrawColours, draw_colour_name);

}  // namespace
}  // namespace kaz_test
