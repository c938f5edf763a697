/*
 * Checks the state kaz_init leaves behind: vertex formats, model, path and texture lists, ambient
 * colour, light array and the folder for compiled models. The first checks use the formats and
 * textures without calling kaz_init, so they rely on the KazTest fixture having set the toolkit
 * up. These values are globals, so tests about a repeated call first spoil them, call kaz_init
 * again and look at what was reset and what was kept.
 */
#include <gtest/gtest.h>

#include <array>

#include <kaz/model/texture_registry.h>
#include <kaz/runtime/buffer.h>
#include <kaz/runtime/gpu/texture.h>
#include <kaz/runtime/gpu/vertex.h>
#include "tests/model/load_test_fixture.h"

namespace {

using InitTest = kaz_test::KazTest;

TEST_F(InitTest, VertexFormatsHaveTheModelLayout) {
    // 12 bytes of position, 12 of normal, 8 of texture coordinates and three colours of 4 bytes
    // make 44.
    EXPECT_EQ(KAZ_format_bytes, 44);
    EXPECT_EQ(rt::vertex_format_get_size(KAZ_format), 44);
    EXPECT_EQ(rt::vertex_format_get_size(KAZ_wireframe), 12);
    EXPECT_TRUE(rt::vertex_exists(KAZ_pathModel));
    EXPECT_EQ(rt::vertex_get_number(KAZ_pathModel), 0);
}

TEST_F(InitTest, TheThreeColoursStartAtBytes32To40) {
    const rt::VertexBuffer vbuff = rt::vertex_create_buffer();
    rt::vertex_begin(vbuff, KAZ_format);
    // Each component gets a different number, so a value found at the wrong offset is noticed.
    rt::vertex_position_3d(vbuff, 1, 2, 3);
    rt::vertex_normal(vbuff, 4, 5, 6);
    rt::vertex_texcoord(vbuff, 7, 8);
    rt::vertex_ubyte4(vbuff, 10, 11, 12, 13);
    rt::vertex_ubyte4(vbuff, 20, 21, 22, 23);
    rt::vertex_ubyte4(vbuff, 30, 31, 32, 33);
    rt::vertex_end(vbuff);
    const rt::Buffer bytes = rt::buffer_create_from_vertex_buffer(vbuff, rt::buffer_fixed, 1);
    ASSERT_EQ(rt::buffer_get_size(bytes), KAZ_format_bytes);
    // Offsets 8, 20 and 28 hold the last float of position, normal and texture coordinates.
    EXPECT_EQ(rt::buffer_peek(bytes, 8, rt::buffer_f32), 3);
    EXPECT_EQ(rt::buffer_peek(bytes, 20, rt::buffer_f32), 6);
    EXPECT_EQ(rt::buffer_peek(bytes, 28, rt::buffer_f32), 8);
    for (const int first : {10, 20, 30}) {
        // For first = 20 this gives 32 + 4 * (2 - 1) = 36, so 20 is expected at byte 36 and 23 at
        // byte 39.
        const int at = 32 + 4 * (first / 10 - 1);
        EXPECT_EQ(rt::buffer_peek(bytes, at, rt::buffer_u8), first) << at;
        EXPECT_EQ(rt::buffer_peek(bytes, at + 3, rt::buffer_u8), first + 3) << at;
    }
    rt::buffer_delete(bytes);
    rt::vertex_delete_buffer(vbuff);
}

TEST_F(InitTest, ListsStartEmpty) {
    // An array that already has elements is partly kept by kaz_init, so it is emptied to get the
    // starting value {0}.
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
    // Ids advance by 7 per texture: the two defaults are 0 and 7, and the next one added gets 14,
    // as a later test checks.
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
    // Just the first element is set back to 0; the ambient colour is replaced whole.
    EXPECT_EQ(KAZ_lights, (std::vector<double>{0, 1, 2, 5}));
    EXPECT_EQ(KAZ_ambientColor, (std::vector<double>{0.4, 0.4, 0.4}));
}

TEST_F(InitTest, ReportsNothing) {
    log.clear();
    kaz_init();
    EXPECT_TRUE(log.entries().empty());
}

}  // namespace
