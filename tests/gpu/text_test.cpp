/*
 * Checks text drawing by measuring what it leaves on a target that starts out transparent. ink_of
 * reduces the target to a bounding box and a colour, and the tests hold these against the given
 * position, string_width and string_height. Positions are checked as ranges, since glyphs need not
 * touch the edges of their cells.
 */
#include <gtest/gtest.h>

#include <kaz/runtime/gpu/gpu.h>
#include "tests/gpu/gpu_fixture.h"

namespace {

// Pixel bounds, inclusive on all sides. They stay at -1 when nothing was drawn.
struct Ink {
    int left = -1, top = -1, right = -1, bottom = -1;
    int r = 0, g = 0, b = 0;  // of the strongest pixel
};

// Rows are scanned downwards, so the first with ink is the top and the latest is the bottom. Left
// and right need a running minimum and maximum.
Ink ink_of(rt::Surface s) {
    const auto rgba = rt::surface_get_rgba(s);
    const int w = rt::surface_get_width(s), h = rt::surface_get_height(s);
    Ink ink;
    int strongest = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const auto* p = rgba.data() + (static_cast<std::size_t>(y) * w + x) * 4;
            if (p[3] == 0) continue;
            if (ink.left < 0 || x < ink.left) ink.left = x;
            if (ink.top < 0) ink.top = y;
            ink.right = std::max(ink.right, x);
            ink.bottom = y;
            // Pixels at a glyph's edge may be only partly covered, so the colour is taken where
            // alpha is highest, and from the first such pixel on a tie.
            if (p[3] > strongest) {
                strongest = p[3];
                ink.r = p[0];
                ink.g = p[1];
                ink.b = p[2];
            }
        }
    }
    return ink;
}

class TextTest : public kaz_test::SurfaceTargetTest<200, 80> {};

TEST_F(TextTest, InkStartsNearTheGivenTopLeft) {
    rt::draw_text(10, 20, "Hello");
    const Ink ink = ink_of(target);
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.left, 12);
    EXPECT_GE(ink.top, 20);
    EXPECT_LE(ink.top, 24);
    EXPECT_LT(ink.bottom, 20 + rt::string_height("Hello"));
    EXPECT_LE(ink.right, 10 + rt::string_width("Hello"));
    // At least half the measured width must have ink, so a lone first letter would not pass.
    EXPECT_GT(ink.right, 10 + rt::string_width("Hello") / 2);
    EXPECT_EQ(ink.r, 255);  // white by default
    EXPECT_EQ(ink.g, 255);
}

TEST_F(TextTest, DrawColourAppliesAndNewlineStartsALineBelow) {
    rt::draw_set_colour(rt::c_red);
    rt::draw_text(0, 0, "A\nB");
    const Ink ink = ink_of(target);
    EXPECT_EQ(ink.r, 255);
    EXPECT_EQ(ink.g, 0);
    const int line = rt::string_height("A");
    EXPECT_GT(line, 10);
    EXPECT_LT(line, 20);
    EXPECT_EQ(rt::string_height("A\nB"), 2 * line);
    EXPECT_GE(ink.bottom, line);  // the B is on the second line
    EXPECT_LT(ink.bottom, 2 * line);
}

TEST_F(TextTest, SizesOfText) {
    EXPECT_EQ(rt::string_width(""), 0);
    EXPECT_GT(rt::string_width("WWW"), rt::string_width("iii"));
    // The width is that of the longest line, not the sum of the lines.
    EXPECT_EQ(rt::string_width("ab\nabcd"), rt::string_width("abcd"));
    rt::draw_text(0, 0, "");
    rt::draw_text(0, 0, "\xff\xfe broken utf-8 \xe2\x82");  // draws something, does not fail
    // right is -1 without ink, so 0 or more means that at least one pixel was drawn.
    EXPECT_GE(ink_of(target).right, 0);
}

}  // namespace
