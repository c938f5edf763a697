// The texture-map exporter: each submodel's texture with its UV triangles outlined in black.
#include <kaz/compiler/export_texturemap.h>

#include <kaz/runtime/gpu/draw.h>
#include <kaz/runtime/gpu/png.h>
#include <kaz/runtime/gpu/surface.h>
#include "tests/compiler/compiler_fixture.h"

namespace kaz_test {
namespace {

class ExportTexturemapTest : public CompilerTest {
  protected:
    int model(const std::string& name) {
        ModelFile f;
        f.textures = {solid_texture("Red", 32, 32, {255, 0, 0, 255})};
        f.materials = {FileMaterial{.name = "M"}};
        // A right triangle along the top and left edges, then a submodel without vertices.
        f.submodels = {
            FileSubmodel{.vertices = uv_vertices({{0.125f, 0.125f}, {0.875f, 0.125f}, {0.125f, 0.875f}}),
                         .material = "M",
                         .texture = "Red",
                         .normalMap = "NomDefault"},
            FileSubmodel{.material = "M", .texture = "Red", .normalMap = "NomDefault"},
        };
        return load(f, name);
    }
    rt::Image image(const std::string& file) {
        rt::Image img;
        EXPECT_TRUE(rt::png_read(dirs.save() + file, img)) << file;
        return img;
    }
    static Rgba pixel(const rt::Image& img, int x, int y) {
        const std::size_t at = (std::size_t(y) * std::size_t(img.width) + std::size_t(x)) * 4;
        return {img.rgba[at], img.rgba[at + 1], img.rgba[at + 2], img.rgba[at + 3]};
    }
    static int black_pixels(const rt::Image& img) {
        int n = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) n += pixel(img, x, y) == Rgba{0, 0, 0, 255};
        return n;
    }
};

// The draw colour the caller left: the image is the texture's own, whatever it is.
class ExportTexturemapColourTest : public ExportTexturemapTest, public ::testing::WithParamInterface<int> {};

TEST_P(ExportTexturemapColourTest, DrawsEachTrianglesOutlineOnItsTexture) {
    const rt::Surface before = rt::surface_get_target();
    const int id = model("Map.kaz");
    rt::draw_set_colour(GetParam());
    kaz_export_texturemap(id);
    const rt::Image img = image("TexMapTest0Map.png");
    ASSERT_EQ(img.width, 32);
    ASSERT_EQ(img.height, 32);
    const Rgba black{0, 0, 0, 255}, red{255, 0, 0, 255};
    // A line on a pixel boundary may land on either side of it.
    auto black_near = [&](int x, int y) {
        for (int dy = -1; dy <= 0; ++dy)
            for (int dx = -1; dx <= 0; ++dx)
                if (pixel(img, x + dx, y + dy) == black) return true;
        return false;
    };
    EXPECT_TRUE(black_near(16, 4));                           // the top edge, v = 0.125 is 4 pixels down
    EXPECT_TRUE(black_near(4, 16));                           // the left edge
    EXPECT_TRUE(black_near(16, 16));                          // the diagonal passes the centre
    EXPECT_EQ(pixel(img, 10, 10), red);                       // inside, not filled
    EXPECT_EQ(pixel(img, 28, 28), red);                       // outside
    EXPECT_EQ(black_pixels(image("TexMapTest1Map.png")), 0);  // no vertices: the plain texture
    EXPECT_EQ(rt::draw_get_colour(), rt::c_white);
    EXPECT_EQ(rt::surface_get_target(), before);
}

INSTANTIATE_TEST_SUITE_P(LeftByTheCaller, ExportTexturemapColourTest, kCallersDrawColours, draw_colour_name);

TEST_F(ExportTexturemapTest, OnlyTheFirstKazBecomesPng) {
    kaz_export_texturemap(model("Twice.kaz.kaz"));
    EXPECT_TRUE(rt::file_exists(dirs.save() + "TexMapTest0Twice.png.kaz"));
    kaz_export_texturemap(model("Plain"));
    EXPECT_TRUE(rt::file_exists(dirs.save() + "TexMapTest1Plain"));
}

}  // namespace
}  // namespace kaz_test
