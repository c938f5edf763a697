// The texture section in both forms.
#include <gtest/gtest.h>

#include <kaz/model/texture_registry.h>
#include <kaz/runtime/gpu/context.h>
#include <kaz/runtime/gpu/surface.h>
#include <kaz/runtime/gpu/texture.h>
#include "tests/model/load_test_fixture.h"

namespace {

using namespace kaz_test;
using LoadTexturesTest = KazTest;

// Checks how textures reach the registry from the two forms of a model file. Embedded textures
// carry their pixels and are registered under their own names; compiled ones carry a page name and
// a rectangle, and their image comes from a registered sprite or from a PNG in the compiled
// folder. Page images must therefore be saved or registered before the load. Many checks use fixed
// ids, which hold because kaz_init leaves two defaults in the list and new entries are added
// behind them.
ModelFile compiled_file(std::vector<FileTexture> textures) {
    ModelFile file;
    file.compiledFlag = 1;
    file.textures = std::move(textures);
    return file;
}

// The rectangle is offset u, offset v, scale u, scale v, and the default covers the whole page.
FileTexture page(std::string name, std::array<float, 4> rect = {0, 0, 1, 1}) {
    return FileTexture{.name = std::move(name), .rect = rect};
}

TEST_F(LoadTexturesTest, EmbeddedTexturesAreRegisteredUnderTheirNames) {
    ModelFile file;
    file.textures = {solid_texture("Skin", 3, 2, {200, 100, 50, 255})};
    // Pixels are four bytes each, row by row. In a picture 3 wide the pixel at (2, 1) is number 1
    // * 3 + 2 = 5, so its red is byte 20. Changing just that one reveals swapped rows or columns.
    file.textures[0].pixels[4 * 5] = 7;  // the last pixel's red
    file.textures[0].flag = 200;
    load(file);
    const int id = kaz_texture_get_index("Skin");
    ASSERT_EQ(id, 14);
    const TextureEntry& entry = *kaz__texture_entry(id);
    EXPECT_EQ(entry.flag, 200.0);
    EXPECT_EQ(rt::sprite_get_width(entry.sprite), 3);
    EXPECT_EQ(rt::sprite_get_height(entry.sprite), 2);
    EXPECT_EQ(rt::sprite_get_pixel(entry.sprite, 0, 0), (std::array<std::uint8_t, 4>{200, 100, 50, 255}));
    EXPECT_EQ(rt::sprite_get_pixel(entry.sprite, 2, 1), (std::array<std::uint8_t, 4>{7, 100, 50, 255}));
}

TEST_F(LoadTexturesTest, ALaterEmbeddedTextureOfTheSameNameReplacesTheSprite) {
    ModelFile file;
    file.textures = {solid_texture("Skin", 1, 1, {1, 1, 1, 255})};
    load(file, "A.kaz");
    // The handle is kept before the second load, as the entry will then hold the new sprite. The
    // id stays 14, the list doesn't grow, and the old sprite is freed.
    const rt::Sprite first = kaz__texture_entry(14)->sprite;
    file.textures = {solid_texture("Skin", 1, 1, {2, 2, 2, 255})};
    load(file, "B.kaz");
    EXPECT_EQ(KAZ_textureList.size(), 3u);
    EXPECT_FALSE(rt::sprite_exists(first));
    EXPECT_EQ(rt::sprite_get_pixel(kaz__texture_entry(14)->sprite, 0, 0)[0], 2);
}

TEST_F(LoadTexturesTest, NoTexturesLeaveNoScratchBehind) {
    const int surfaces = rt::surface_live_count(), buffers = rt::buffer_live_count();
    const int sprites = rt::sprite_live_count();
    load(ModelFile{});
    EXPECT_EQ(rt::surface_live_count(), surfaces);
    EXPECT_EQ(rt::buffer_live_count(), buffers);
    EXPECT_EQ(rt::sprite_live_count(), sprites);
    // Only the two default entries remain.
    EXPECT_EQ(KAZ_textureList.size(), 2u);
}

TEST_F(LoadTexturesTest, EmbeddedTexturesLeaveOnlyTheirSprites) {
    const int surfaces = rt::surface_live_count(), sprites = rt::sprite_live_count();
    load(full_model_file());
    EXPECT_EQ(rt::surface_live_count(), surfaces);
    // The two sprites are the sample's own textures, now held by the registry; the surfaces used
    // to build them are gone.
    EXPECT_EQ(rt::sprite_live_count(), sprites + 2);
}

TEST_F(LoadTexturesTest, CompiledTexturesAreNamedByModelAndPosition) {
    // Both records share one page name, so the position is what keeps their registry names apart.
    // The plain page name isn't registered by the load.
    load(compiled_file({page("Page", {0.5f, 0.25f, 0.5f, 0.75f}), page("Page", {0, 0, 0.5f, 0.25f})}),
         "A.kaz");
    EXPECT_EQ(kaz_texture_get_index("A.kazPage-0"), 14);
    EXPECT_EQ(kaz_texture_get_index("A.kazPage-1"), 21);
    EXPECT_EQ(kaz_texture_get_index("Page"), -1);
    const TextureEntry& second = *kaz__texture_entry(21);
    EXPECT_EQ(second.flag, 1.0);
    EXPECT_EQ((std::array{second.uOffset, second.vOffset, second.uScale, second.vScale}),
              (std::array{0.0, 0.0, 0.5, 0.25}));
    EXPECT_FALSE(second.sprite.valid()) << "no page image in the save area";
}

TEST_F(LoadTexturesTest, CompiledPagesComeFromTheSaveArea) {
    const std::vector<std::uint8_t> red{255, 0, 0, 255, 255, 0, 0, 255};
    rt::directory_create(compiled_folder());
    // The image is two pixels wide, so the width read back shows that it came from this file.
    ASSERT_TRUE(rt::sprite_save(rt::sprite_create_from_rgba(2, 1, red), 0, compiled_folder() + "Page.png"));
    load(compiled_file({page("Page")}), "A.kaz");
    const rt::Sprite sprite = kaz__texture_entry(kaz_texture_get_index("A.kazPage-0"))->sprite;
    EXPECT_EQ(rt::sprite_get_width(sprite), 2);
    EXPECT_EQ(rt::sprite_get_pixel(sprite, 1, 0), (std::array<std::uint8_t, 4>{255, 0, 0, 255}));
}

// A compiled texture whose page image is missing or is no image leaves the model without its
// pixels: the load reports the failure, names the page and marks the record damaged; the rest of the
// file is read. The writer's entry for a texture on no page expects no image.
TEST_F(LoadTexturesTest, AMissingOrUnreadablePageMarksTheModelDamaged) {
    struct Case {
        const char* entry;
        // An empty failure text, as in the last case, means that a missing image is expected and
        // the load must succeed.
        const char* image;  // the bytes of <entry>.png in the folder, nullptr for no file
        const char* failure;
    };
    const Case cases[] = {
        {"Page", nullptr, " is missing"},
        {"Page", "not a png", " cannot be read"},
        {"NoTexture", nullptr, nullptr},
    };
    const std::vector<std::uint8_t> pixel{9, 9, 9, 255};
    rt::directory_create(compiled_folder());
    ASSERT_TRUE(rt::sprite_save(rt::sprite_create_from_rgba(1, 1, pixel), 0, compiled_folder() + "Fine.png"));
    for (const Case& c : cases) {
        log.clear();
        // Cutting the list back to the two defaults makes the next load start at id 14 again.
        // Without it the entries of the previous case would be found by name.
        KAZ_textureList.resize(2);
        const std::string image = compiled_folder() + c.entry + ".png";
        // The second case leaves an image behind under the same name as the first, so the file is
        // removed before each case sets up its own.
        rt::file_delete(image);
        if (c.image) {
            const std::string bytes = c.image;
            ASSERT_TRUE(save_bytes(Bytes(bytes.begin(), bytes.end()), image));
        }
        const ModelRecord& model = load(compiled_file({page(c.entry), page("Fine")}), "A.kaz");
        EXPECT_FALSE(kaz__texture_entry(14)->sprite.valid()) << c.entry;
        // The second texture comes after the failing one, so a valid sprite here shows that the
        // loop went on.
        EXPECT_TRUE(rt::sprite_exists(kaz__texture_entry(kaz_texture_get_index("A.kazFine-1"))->sprite))
            << "the rest of the file is read";
        if (!c.failure) {
            EXPECT_FALSE(model.damaged) << c.entry;
            EXPECT_EQ(log.count(rt::LogKind::debug, "Successfully loaded KAZ model A.kaz"), 1) << c.entry;
            continue;
        }
        EXPECT_TRUE(model.damaged) << c.image;
        // The message names the full resolved path and must appear exactly once. The success
        // message must then be absent, since a load reports one or the other.
        EXPECT_EQ(log.count(rt::LogKind::debug, "Failed to load KAZ model A.kaz: the texture page " +
                                                    rt::resolve_path(image) + c.failure),
                  1)
            << c.image;
        EXPECT_EQ(log.count(rt::LogKind::debug, "Successfully loaded KAZ model A.kaz"), 0) << c.image;
    }
}

TEST_F(LoadTexturesTest, ARegisteredPageNameSharesItsSprite) {
    const std::vector<std::uint8_t> pixel{9, 9, 9, 255};
    const rt::Sprite registered = rt::sprite_create_from_rgba(1, 1, pixel);
    // No image is saved in the folder here, so the sprite can only come from the registry. Both
    // entries then hold the same handle, and replacing an entry must not free a sprite when it is
    // the one being put in.
    kaz_texture_add(registered, "Page", 1);
    load(compiled_file({page("Page")}), "A.kaz");
    EXPECT_EQ(kaz__texture_entry(kaz_texture_get_index("A.kazPage-0"))->sprite, registered);

    load(compiled_file({page("Page")}), "A.kaz");  // the very sprite handed over again stays alive
    EXPECT_TRUE(rt::sprite_exists(registered));
    EXPECT_EQ(kaz__texture_entry(kaz_texture_get_index("A.kazPage-0"))->sprite, registered);
}

TEST_F(LoadTexturesTest, AReleasedPageIsLoadedAgain) {
    const std::vector<std::uint8_t> pixel{9, 9, 9, 255};
    rt::directory_create(compiled_folder());
    ASSERT_TRUE(rt::sprite_save(rt::sprite_create_from_rgba(1, 1, pixel), 0, compiled_folder() + "Page.png"));
    kaz_texture_add(rt::sprite_create_from_rgba(1, 1, pixel), "Page", 1);
    // No model uses the page, so its sprite is released while the entry and its name stay. The
    // load must notice that the entry has no sprite and read the image instead of sharing an empty
    // handle.
    kaz_texture_delete_unused();
    ASSERT_FALSE(kaz__texture_entry(kaz_texture_get_index("Page"))->sprite.valid());

    load(compiled_file({page("Page")}), "A.kaz");
    const rt::Sprite sprite = kaz__texture_entry(kaz_texture_get_index("A.kazPage-0"))->sprite;
    EXPECT_TRUE(rt::sprite_exists(sprite));
}

TEST_F(LoadTexturesTest, RenamingACompiledFileRenamesItsTextures) {
    const ModelFile file = compiled_file({page("Page")});
    load(file, "Dragon.kaz");
    // The file name is part of the registry name, so the same content under another name gets its
    // own entry and id.
    load(file, "Dragon2.kaz");
    EXPECT_EQ(kaz_texture_get_index("Dragon.kazPage-0"), 14);
    EXPECT_EQ(kaz_texture_get_index("Dragon2.kazPage-0"), 21);
}

TEST_F(LoadTexturesTest, ACompiledFlagAboveZeroMeansCompiled) {
    ModelFile file = compiled_file({page("Page")});
    // The flag is kept as the number read, and anything above zero selects the compiled form, not
    // just 1.
    file.compiledFlag = 255;
    const ModelRecord& model = load(file, "A.kaz");
    EXPECT_EQ(model.compiledFlag, 255.0);
    EXPECT_EQ(kaz_texture_get_index("A.kazPage-0"), 14);
}

TEST_F(LoadTexturesTest, PageNamesThatLeaveTheFolderAreNotOpened) {
    const std::vector<std::uint8_t> pixel{9, 9, 9, 255};
    rt::directory_create(dirs.save() + "Elsewhere");
    // Real images are placed where the names below lead, one level above the compiled folder and
    // in a folder beside it. An empty sprite therefore shows that the name was refused, not merely
    // that no file was found.
    ASSERT_TRUE(rt::sprite_save(rt::sprite_create_from_rgba(1, 1, pixel), 0, dirs.save() + "Secret.png"));
    ASSERT_TRUE(
        rt::sprite_save(rt::sprite_create_from_rgba(1, 1, pixel), 0, dirs.save() + "Elsewhere/Secret.png"));
    // The names cover both slashes, a way out through another folder, and a name made of dots
    // alone. The page is refused but still gets its entry, so later textures keep their positions
    // and ids.
    for (const char* name : {"../Secret", "..\\Secret", "../Elsewhere/Secret", "a/../../Secret", "..."}) {
        log.clear();
        KAZ_textureList.resize(2);
        const ModelRecord& model = load(compiled_file({page(name), page("Fine")}), "A.kaz");
        EXPECT_TRUE(model.damaged) << name;
        const int id = kaz_texture_get_index(std::string("A.kaz") + name + "-0");
        ASSERT_EQ(id, 14) << name;
        EXPECT_FALSE(kaz__texture_entry(id)->sprite.valid()) << name;
        EXPECT_EQ(kaz_texture_get_index("A.kazFine-1"), 21) << "the rest of the file is read";
        EXPECT_TRUE(log.contains(rt::LogKind::debug, "Failed to load KAZ model A.kaz")) << name;
    }
}

// Only an embedded texture's pixels need the GPU: a file without them loads with no context open and
// opens none (the texture section's scratch surface is still made and freed), so a program without
// GL can load a collision level (tests/collision/load_without_gl_test.cpp runs one).
TEST_F(LoadTexturesTest, OnlyEmbeddedTexturesOpenAGlContext) {
    const std::vector<std::uint8_t> pixel{9, 9, 9, 255};
    rt::directory_create(compiled_folder());
    ASSERT_TRUE(rt::sprite_save(rt::sprite_create_from_rgba(1, 1, pixel), 0, compiled_folder() + "Page.png"));
    ModelFile untextured = full_model_file();
    untextured.textures.clear();
    ModelFile collisionOnly;
    // The collision blocks are taken from the sample, so this file differs from the next case only
    // in having no other sections.
    collisionOnly.colTriangles = untextured.colTriangles;
    collisionOnly.colRegions = untextured.colRegions;
    ModelFile compiled = untextured;
    compiled.compiledFlag = 1;
    compiled.textures = {page("Page")};
    ModelFile emptyTexture;
    // A width of 0 means no pixels whatever the height, so this embedded texture needs no context.
    emptyTexture.textures = {solid_texture("Empty", 0, 5, {1, 2, 3, 4})};
    struct Case {
        const char* what;
        // The cases refer to the files instead of copying them, so the files are declared first.
        // The unnamed one in the last row lives as long as the array, because it is bound in a
        // braced initialiser.
        const ModelFile& file;
        bool opens;
    };
    const Case cases[] = {
        {"collision data alone", collisionOnly, false},
        {"every section but textures", untextured, false},
        {"compiled textures", compiled, false},
        {"an embedded texture of no pixels", emptyTexture, false},
        {"embedded textures", full_model_file(), true},
    };
    for (const Case& c : cases) {
        log.clear();
        // The context is closed before each case, as the fixture or an earlier case may have left
        // one open. An open context after the load was then opened by the load itself.
        rt::gpu_close();
        const int surfaces = rt::surface_live_count();
        const ModelRecord& model = load(c.file);
        EXPECT_FALSE(model.damaged) << c.what;
        EXPECT_EQ(log.count(rt::LogKind::debug, "Successfully loaded KAZ model Model.kaz"), 1) << c.what;
        EXPECT_EQ(rt::gpu_is_open(), c.opens) << c.what;
        EXPECT_EQ(rt::surface_live_count(), surfaces) << c.what;
    }
}

}  // namespace
