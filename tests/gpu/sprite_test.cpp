/*
 * Checks sprites built from pixel arrays and PNG files: size, origin and pixels, round trips
 * through disk, and the answers given when a load, a save or a handle fails. One shared four-pixel
 * image is the usual input, and its pixels all differ, so a flipped row or a swapped channel shows
 * in a comparison. Files are written under directories from a TempDirs object local to the test.
 * Sprites that were made are deleted at the end, because the runtime's live counts span tests.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <kaz/runtime/files.h>
#include <kaz/runtime/gpu/gpu.h>
#include "tests/gpu/gpu_fixture.h"
#include "tests/support/temp_dirs.h"

namespace {

using kaz_test::GpuTest;
using kaz_test::pixel;
using kaz_test::Rgba;

// 2 by 2: red, green / blue, half-transparent white.
const std::vector<std::uint8_t> kPixels = {255, 0, 0,   255, 0,   255, 0,   255,
                                           0,   0, 255, 255, 255, 255, 255, 128};

// Repacks the four channels as Rgba so that one EXPECT_EQ compares a whole pixel.
Rgba at(rt::Sprite s, int x, int y) {
    const auto p = rt::sprite_get_pixel(s, x, y);
    return {p[0], p[1], p[2], p[3]};
}

TEST_F(GpuTest, SpriteAddReadsPngTopRowFirstAndKeepsTheOrigin) {
    kaz_test::TempDirs dirs;
    const std::string path = dirs.save() + "four.png";
    ASSERT_TRUE(rt::png_write(path, 2, 2, kPixels));
    // The last two arguments are the origin. An x of 1 instead of 0 makes a lost origin visible.
    const rt::Sprite s = rt::sprite_add(path, 0, false, false, 1, 0);
    ASSERT_TRUE(rt::sprite_exists(s));
    EXPECT_EQ(rt::sprite_get_width(s), 2);
    EXPECT_EQ(rt::sprite_get_height(s), 2);
    EXPECT_EQ(rt::sprite_get_xoffset(s), 1);
    // The first four bytes of kPixels must land at (0, 0) and the last four at (1, 1). With the
    // rows flipped, (0, 0) would be blue.
    EXPECT_EQ(at(s, 0, 0), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(at(s, 1, 1), (Rgba{255, 255, 255, 128}));
    EXPECT_EQ(at(s, 2, 0), (Rgba{0, 0, 0, 0}));  // outside
    rt::sprite_delete(s);
}

TEST_F(GpuTest, SpriteSaveRoundTripsWithAlpha) {
    kaz_test::TempDirs dirs;
    const rt::Sprite s = rt::sprite_create_from_rgba(2, 2, kPixels);
    const std::string path = dirs.save() + "saved.png";
    ASSERT_TRUE(rt::sprite_save(s, 0, path));
    const rt::Sprite back = rt::sprite_add(path, 0, false, false, 0, 0);
    // All 16 bytes must survive. White at alpha 128 is the telling pixel: colour multiplied by
    // alpha on the way would come back as 128, 128, 128.
    EXPECT_EQ(rt::sprite_get_rgba(back), kPixels);
    rt::sprite_delete(s);
    rt::sprite_delete(back);
}

TEST_F(GpuTest, SpritePathsResolveLikeTheFileFunctions) {
    kaz_test::TempDirs dirs;
    rt::directory_create(dirs.save() + "KAZ compiled models");
    const rt::Sprite s = rt::sprite_create_from_rgba(2, 2, kPixels);
    // Saved with a backslash and looked up with a forward slash: both spellings must reach the
    // same file, in a folder whose name has spaces and capitals.
    ASSERT_TRUE(rt::sprite_save(s, 0, dirs.save() + "KAZ compiled models\\page.png"));
    EXPECT_TRUE(rt::file_exists(dirs.save() + "KAZ compiled models/page.png"));
    ASSERT_TRUE(rt::sprite_save(s, 0, "relative.png"));  // under the working directory
    EXPECT_TRUE(rt::file_exists(dirs.working() + "relative.png"));
    // Loading has to resolve the bare name against the same directory as saving did, or no sprite
    // would come back.
    const rt::Sprite back = rt::sprite_add("relative.png", 0, false, false, 0, 0);
    EXPECT_EQ(rt::sprite_get_rgba(back), kPixels);
    rt::sprite_delete(s);
    rt::sprite_delete(back);
}

TEST_F(GpuTest, SpriteLoadFailuresReportAndGiveNoSprite) {
    kaz_test::TempDirs dirs;
    const std::string broken = dirs.save() + "broken.png";
    // The first eight bytes are the PNG signature, so a check of the signature alone would accept
    // this file. The stream is a temporary, closed at the end of the statement, so the bytes are
    // on disk before the load.
    std::ofstream(broken) << "\x89PNG\r\n\x1a\nthis is not a png";
    const std::string whole = dirs.save() + "whole.png";
    ASSERT_TRUE(rt::png_write(whole, 2, 2, kPixels));
    const rt::Buffer bytes = rt::buffer_load(whole);
    const std::string truncated = dirs.save() + "truncated.png";
    // A PNG ends with a 12-byte IEND chunk, so dropping 20 bytes also cuts 8 bytes off the chunk
    // before it. The start of the file stays intact.
    rt::buffer_resize(bytes, rt::buffer_get_size(bytes) - 20);
    ASSERT_TRUE(rt::buffer_save(bytes, truncated));
    rt::buffer_delete(bytes);
    for (const std::string& path : {dirs.save() + "missing.png", broken, truncated}) {
        rt::LogCapture log;
        const rt::Sprite s = rt::sprite_add(path, 0, false, false, 0, 0);
        EXPECT_FALSE(rt::sprite_exists(s)) << path;
        EXPECT_FALSE(s.valid()) << path;
        // The message has to contain the path, so that a failed load can be traced to its file.
        EXPECT_TRUE(log.contains(rt::LogKind::error, path)) << path;
    }
}

TEST_F(GpuTest, SpriteSaveToAnUnwritablePathReports) {
    const rt::Sprite s = rt::sprite_create_from_rgba(2, 2, kPixels);
    rt::LogCapture log;
    EXPECT_FALSE(rt::sprite_save(s, 0, "/nonexistent-folder/x.png"));
    EXPECT_TRUE(log.contains(rt::LogKind::error, "/nonexistent-folder/x.png"));
    rt::sprite_delete(s);
}

TEST_F(GpuTest, DuplicateIsIndependentAndDeleteReleasesTheTexture) {
    // Compared as differences from here, since the runtime may already hold other sprites and
    // textures.
    const int sprites = rt::sprite_live_count();
    const int textures = rt::texture_live_count();
    const rt::Sprite s = rt::sprite_create_from_rgba(2, 2, kPixels);
    const rt::Sprite d = rt::sprite_duplicate(s);
    EXPECT_NE(s, d);
    EXPECT_NE(rt::sprite_get_texture(s, 0), rt::sprite_get_texture(d, 0));
    EXPECT_EQ(rt::sprite_live_count(), sprites + 2);
    EXPECT_EQ(rt::texture_live_count(), textures + 2);
    // Fetched while s is alive. After the delete, both this old texture handle and a new lookup
    // through s must come back empty, while d keeps its own pixels.
    const rt::Texture t = rt::sprite_get_texture(s, 0);
    rt::sprite_delete(s);
    EXPECT_FALSE(rt::texture_exists(t));
    EXPECT_FALSE(rt::sprite_get_texture(s, 0).valid());
    EXPECT_EQ(rt::sprite_get_rgba(d), kPixels);
    rt::sprite_delete(d);
    EXPECT_EQ(rt::sprite_live_count(), sprites);
    EXPECT_EQ(rt::texture_live_count(), textures);
}

TEST_F(GpuTest, InvalidSpritesAnswerWithNothing) {
    const rt::Sprite none;
    EXPECT_EQ(rt::sprite_get_width(none), 0);
    EXPECT_EQ(rt::sprite_get_height(none), 0);
    EXPECT_FALSE(rt::sprite_get_texture(none, 0).valid());
    EXPECT_FALSE(rt::sprite_duplicate(none).valid());
    // 2 by 2 RGBA needs 2 * 2 * 4 = 16 bytes, so 15 are refused.
    EXPECT_FALSE(rt::sprite_create_from_rgba(2, 2, std::vector<std::uint8_t>(15)).valid());
    // No check follows: deleting an invalid handle just has to return.
    rt::sprite_delete(none);
}

}  // namespace
