#include <gtest/gtest.h>

#include <array>

#include "model/texture_registry.h"
#include "runtime/gpu/texture.h"
#include "runtime/gpu/vertex.h"
#include "tests/model/load_test_fixture.h"

namespace {

using InitTest = kaz_test::KazTest;

TEST_F(InitTest, VertexFormatsHaveTheModelLayout) {
    EXPECT_EQ(KAZ_format_bytes, 44);
    EXPECT_EQ(rt::vertex_format_get_size(KAZ_format), 44);
    EXPECT_EQ(rt::vertex_format_get_size(KAZ_wireframe), 12);
    EXPECT_TRUE(rt::vertex_exists(KAZ_pathModel));
    EXPECT_EQ(rt::vertex_get_number(KAZ_pathModel), 0);
}

TEST_F(InitTest, ListsStartEmpty) {
    KAZ_lights.clear();
    kaz_init();
    EXPECT_TRUE(KAZ_modelList.empty());
    EXPECT_TRUE(KAZ_pathList.empty());
    EXPECT_EQ(KAZ_ambientColor, (std::vector<double>{0.4, 0.4, 0.4}));
    EXPECT_EQ(KAZ_lights, (std::vector<double>{0}));
    EXPECT_EQ(KAZ_colTriBytes, 48);
}

TEST_F(InitTest, DefaultTexturesAreSolidColours) {
    struct Case {
        int id;
        const char* name;
        std::array<std::uint8_t, 4> pixel;
    };
    for (const Case& c :
         {Case{0, "TexDefault", {128, 128, 128, 255}}, Case{7, "NomDefault", {128, 128, 255, 255}}}) {
        const TextureEntry& entry = *kaz__texture_entry(c.id);
        EXPECT_EQ(entry.name, c.name);
        EXPECT_EQ(entry.flag, 0.0);
        EXPECT_EQ((std::array{entry.uOffset, entry.vOffset, entry.uScale, entry.vScale}),
                  (std::array{0.0, 0.0, 1.0, 1.0}));
        EXPECT_EQ(rt::sprite_get_width(entry.sprite), 64) << c.name;
        EXPECT_EQ(rt::sprite_get_height(entry.sprite), 64) << c.name;
        EXPECT_EQ(rt::sprite_get_pixel(entry.sprite, 0, 0), c.pixel) << c.name;
        EXPECT_EQ(rt::sprite_get_pixel(entry.sprite, 63, 63), c.pixel) << c.name;
    }
    EXPECT_EQ(KAZ_textureList.size(), 2u);
}

TEST_F(InitTest, MakesTheCompiledModelsFolder) {
    EXPECT_TRUE(rt::directory_exists(dirs.working() + "KAZ compiled models"));
    kaz_init();  // an existing folder is left alone
    EXPECT_TRUE(rt::directory_exists(dirs.working() + "KAZ compiled models"));
}

TEST_F(InitTest, ASecondCallStartsAfreshButKeepsTheLightArray) {
    kaz_texture_add(rt::Sprite{}, "Extra", 0);
    kaz__model_register();
    KAZ_lights = {3, 1, 2, 5};
    KAZ_ambientColor = {1, 1, 1};

    kaz_init();
    EXPECT_TRUE(KAZ_modelList.empty());
    EXPECT_EQ(kaz_texture_get_index("Extra"), -1);
    EXPECT_EQ(kaz_texture_add(rt::Sprite{}, "Extra", 0), 14);
    EXPECT_EQ(KAZ_lights, (std::vector<double>{0, 1, 2, 5}));
    EXPECT_EQ(KAZ_ambientColor, (std::vector<double>{0.4, 0.4, 0.4}));
}

TEST_F(InitTest, ReportsNothing) {
    log.clear();
    kaz_init();
    EXPECT_TRUE(log.entries().empty());
}

}  // namespace
