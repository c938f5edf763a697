/*
 * Checks the list that ties sprites to texture ids and names: how ids are given, what adding a
 * name again does, and when a sprite is let go. The tests add one-pixel sprites, hang their ids on
 * model records, run kaz_texture_delete_unused and then ask the entry and the runtime whether the
 * sprite lives. They count on a list that starts with just the two default textures, so the first
 * texture a test adds gets id 14.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include <kaz/model/texture_registry.h>
#include <kaz/runtime/gpu/texture.h>
#include "tests/model/load_test_fixture.h"

namespace {

using kaz_test::KazTest;

rt::Sprite new_sprite() {
    const std::vector<std::uint8_t> rgba{1, 2, 3, 255};
    return rt::sprite_create_from_rgba(1, 1, rgba);
}

const char* kReplaced =
    "Trying to add a sprite Wood that already exists! The sprite has been replaced instead";

// A listed record that uses textures the way the reader stores them.
ModelRecord& listed_model() {
    return *kaz_model_get(kaz__model_register());
}

using TextureRegistryTest = KazTest;

TEST_F(TextureRegistryTest, DefaultsComeFirstAndIdsStepBySeven) {
    EXPECT_EQ(kaz_texture_get_index("TexDefault"), 0);
    EXPECT_EQ(kaz_texture_get_index("NomDefault"), 7);
    // An id is seven times the entry's place in the list: the defaults take 0 and 7, so the third
    // entry gets 2 * 7 = 14 and the fourth 21.
    EXPECT_EQ(kaz_texture_add(new_sprite(), "Wood", 1), 14);
    EXPECT_EQ(kaz_texture_add(new_sprite(), "Stone", 0), 21);
    EXPECT_EQ(kaz_texture_get_index("Stone"), 21);
    EXPECT_EQ(kaz_texture_get_index("Nothing"), -1);
    EXPECT_EQ(kaz_texture_get_name(21), "Stone");
}

TEST_F(TextureRegistryTest, AddingANameAgainReplacesOnlyTheSprite) {
    const rt::Sprite first = new_sprite(), second = new_sprite();
    const int id = kaz_texture_add(first, "Wood", 1);
    kaz_texture_set_size(id, 0.25, 0.5, 0.125, 0.0625);
    // Drops what the first add logged, so the count below is of the second add alone.
    log.clear();

    EXPECT_EQ(kaz_texture_add(second, "Wood", 0), id);
    EXPECT_EQ(log.count(rt::LogKind::debug, kReplaced), 1);
    EXPECT_FALSE(rt::sprite_exists(first));
    const TextureEntry& entry = *kaz__texture_entry(id);
    EXPECT_EQ(entry.sprite, second);
    // The second add passed flag 0, but the entry keeps the 1 of the first; the rectangle set in
    // between stays too.
    EXPECT_EQ(entry.flag, 1.0);
    EXPECT_EQ((std::vector<double>{entry.uOffset, entry.vOffset, entry.uScale, entry.vScale}),
              (std::vector<double>{0.25, 0.5, 0.125, 0.0625}));
    EXPECT_EQ(KAZ_textureList.size(), 3u);
}

TEST_F(TextureRegistryTest, AddingTheSameSpriteAgainKeepsItAlive) {
    const rt::Sprite sprite = new_sprite();
    const int id = kaz_texture_add(sprite, "Wood", 0);
    // Replacing deletes the sprite held before, which here is also the new one; deleting it would
    // leave the entry with a dead handle.
    EXPECT_EQ(kaz_texture_add(sprite, "Wood", 0), id);
    EXPECT_TRUE(rt::sprite_exists(sprite));
    EXPECT_EQ(kaz__texture_entry(id)->sprite, sprite);
}

TEST_F(TextureRegistryTest, ASpriteSharedByTwoEntriesOutlivesOneOfThem) {
    const rt::Sprite page = new_sprite();
    kaz_texture_add(page, "Page", 1);
    const int user = kaz_texture_add(page, "A.kazPage-0", 1);
    // Only the second entry, id 21, is in use. Entry 14 gives up its handle, but the shared sprite
    // must stay until 21 is given another one.
    listed_model().texInd = {user};
    kaz_texture_delete_unused();
    EXPECT_FALSE(kaz__texture_entry(14)->sprite.valid());
    EXPECT_TRUE(rt::sprite_exists(page)) << "a used entry must not hold a deleted sprite";
    kaz_texture_add(new_sprite(), "A.kazPage-0", 1);
    EXPECT_FALSE(rt::sprite_exists(page)) << "the last holder let go of it";
}

TEST_F(TextureRegistryTest, DeleteUnusedWithNoModelsKeepsOnlyTheDefaults) {
    const rt::Sprite wood = new_sprite();
    kaz_texture_add(wood, "Wood", 0);
    // An entry without a valid sprite, which the clean-up has to pass over.
    kaz_texture_add(rt::Sprite{}, "Missing", 0);
    EXPECT_EQ(kaz_texture_delete_unused(), 0);
    EXPECT_FALSE(rt::sprite_exists(wood));
    EXPECT_FALSE(kaz__texture_entry(14)->sprite.valid());
    EXPECT_TRUE(rt::sprite_exists(kaz__texture_entry(0)->sprite));
    EXPECT_TRUE(rt::sprite_exists(kaz__texture_entry(7)->sprite));

    const int live = rt::sprite_live_count();
    kaz_texture_delete_unused();
    EXPECT_EQ(rt::sprite_live_count(), live);
}

TEST_F(TextureRegistryTest, AReleasedEntryKeepsItsIdAndName) {
    kaz_texture_add(new_sprite(), "Wood", 0);
    kaz_texture_delete_unused();
    EXPECT_EQ(kaz_texture_get_index("Wood"), 14);
    EXPECT_EQ(kaz_texture_get_name(14), "Wood");
    log.clear();
    const rt::Sprite again = new_sprite();
    // The name still has its entry, so this counts as a replacement, with the same message, though
    // no sprite was left to delete.
    EXPECT_EQ(kaz_texture_add(again, "Wood", 0), 14);
    EXPECT_EQ(log.count(rt::LogKind::debug, kReplaced), 1);
    EXPECT_EQ(kaz__texture_entry(14)->sprite, again);
}

TEST_F(TextureRegistryTest, UsesThatKeepATexture) {
    struct Case {
        const char* what;
        void (*use)(ModelRecord&, int id);
        bool kept;
    };
    const Case cases[] = {
        {"texture",
         [](ModelRecord& m, int id) {
             // The -1 names no entry, so the search must go past it to reach id.
             m.texInd = {-1, id};
             m.nomInd = {-1, -1};
         },
         true},
        {"normal map",
         [](ModelRecord& m, int id) {
             m.texInd = {0};
             m.nomInd = {id};
         },
         true},
        {"type 4 map",
         [](ModelRecord& m, int id) { m.material = {MaterialRow{.type = 4, .reflectionMap = id}}; }, true},
        {"type 5 map",
         [](ModelRecord& m, int id) { m.material = {MaterialRow{.type = 5, .reflectionMap = id}}; }, true},
        {"type 0 map",
         [](ModelRecord& m, int id) { m.material = {MaterialRow{.type = 0, .reflectionMap = id}}; }, false},
        {"empty record", [](ModelRecord&, int) {}, false},
    };
    for (const Case& c : cases) {
        // Leaves the record made below as the only user of textures. The texture list is not
        // emptied: each case adds its own name, so the ids run 14, 21, 28 and on.
        KAZ_modelList.clear();
        const rt::Sprite sprite = new_sprite();
        const int id = kaz_texture_add(sprite, c.what, 0);
        c.use(listed_model(), id);
        kaz_texture_delete_unused();
        EXPECT_EQ(rt::sprite_exists(sprite), c.kept) << c.what;
        EXPECT_EQ(kaz__texture_entry(id)->sprite.valid(), c.kept) << c.what;
    }
}

TEST_F(TextureRegistryTest, IdsThatNameNoEntry) {
    // The list holds ids 0 and 7 alone: 14 is the first past its end, 1 and 8 fall between ids,
    // and -7 is a multiple of seven below zero.
    for (int id : {-7, -1, 1, 8, 14, 700}) {
        EXPECT_EQ(kaz_texture_get_name(id), "TextureNotInKAZSystem") << id;
        EXPECT_EQ(kaz_texture_set_size(id, 1, 2, 3, 4), 0) << id;
        EXPECT_EQ(kaz__texture_entry(id), nullptr) << id;
    }
    EXPECT_EQ(KAZ_textureList.size(), 2u);
}

}  // namespace
