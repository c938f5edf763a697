// The guillotine packer: free-rectangle choice and splits as tables, then whole packs of sprites.
#include <kaz/compiler/page_packing.h>

#include <cmath>

#include <kaz/runtime/gpu/surface.h>
#include "tests/compiler/compiler_fixture.h"

namespace kaz_test {
namespace {

TEST(BestFreeRect, SmallestFittingSumWinsAndTheEarlierOfEquals) {
    struct Case {
        std::vector<FreeRect> rects;
        double w, h;
        int expected;
    };
    const Case cases[] = {
        {{{0, 0, 10, 10}}, 10, 10, 0},                  // exactly as large
        {{{0, 0, 10, 10}}, 11, 5, -1},                  // too wide
        {{{0, 0, 10, 10}}, 5, 11, -1},                  // too high
        {{{0, 0, 50, 50}, {0, 0, 20, 20}}, 10, 10, 1},  // the smaller sum
        {{{0, 0, 30, 10}, {0, 0, 10, 30}}, 10, 10, 0},  // equal sums: the earlier
        {{{0, 0, 99999, 1}}, 1, 1, -1},                 // a sum of 99999 is never taken
        {{}, 1, 1, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(kaz__best_free_rect(c.rects, c.w, c.h), c.expected);
}

TEST(SplitFreeRect, LeavesTheRectangleBelowThenTheOneToTheRight) {
    struct Case {
        double w, h;
        std::vector<std::array<double, 4>> expected;  // what follows the untouched first rectangle
    };
    const Case cases[] = {
        {10, 10, {}},                           // exact fit: nothing left
        {10, 4, {{5, 9, 10, 6}}},               // as wide, lower: only below
        {4, 10, {{9, 5, 6, 10}}},               // as high, narrower: only right
        {4, 3, {{5, 8, 10, 7}, {9, 5, 6, 3}}},  // below (full width), then right (sprite height)
    };
    for (const Case& c : cases) {
        std::vector<FreeRect> rects{{100, 100, 1, 1}, {5, 5, 10, 10}};
        kaz__split_free_rect(rects, 1, c.w, c.h);
        ASSERT_EQ(rects.size(), c.expected.size() + 1);
        EXPECT_EQ(rects[0].x, 100);
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            const FreeRect& r = rects[i + 1];
            EXPECT_EQ((std::array<double, 4>{r.x, r.y, r.w, r.h}), c.expected[i]);
        }
    }
}

TEST(GrownPageSize, NextPowerOfTwoOrAnEighthOfIt) {
    const std::array<double, 3> cases[] = {
        // size, fine, grown
        {100, 0, 128}, {128, 0, 256}, {64, 0, 128},  {64, 1, 80},   {80, 1, 96},
        {112, 1, 128}, {256, 1, 320}, {448, 1, 512}, {512, 1, 640},
    };
    for (const auto& [size, fine, grown] : cases) EXPECT_EQ(kaz__grown_page_size(size, fine > 0.5), grown);
}

class PackPagesTest : public CompilerTest {
  protected:
    void add(int w, int h, Rgba colour = {255, 0, 0, 255}) {
        const rt::Sprite s = solid_sprite(w, h, colour);
        sprites.push_back(s);
        queue.add(s, std::floor((w + h) / 2.0));
    }
    int growth_messages() const {
        int n = 0;
        for (const rt::LogEntry& e : log.entries())
            n += e.text.find("is too small. Resizing texpage") != std::string::npos;
        return n;
    }
    std::vector<std::array<double, 5>> placements() const {
        std::vector<std::array<double, 5>> out;
        for (const TexPlacement& p : packed.placements) out.push_back({double(p.page), p.x, p.y, p.w, p.h});
        return out;
    }

    SpriteQueue queue;
    std::vector<rt::Sprite> sprites;
    PackedPages packed;
};

TEST_F(PackPagesTest, OneSpriteFillsAPageOfItsOwnSize) {
    add(100, 100);
    packed = kaz__pack_pages(queue, 1024, 0);
    ASSERT_EQ(packed.pageSurfaces.size(), 1u);
    EXPECT_EQ(rt::surface_get_width(packed.pageSurfaces[0].get()), 100);
    EXPECT_EQ(placements(), (std::vector<std::array<double, 5>>{{0, 0, 0, 100, 100}}));
    EXPECT_EQ(growth_messages(), 0);
    EXPECT_EQ(queue.size(), 1);  // the compile's own queue stays full
}

TEST_F(PackPagesTest, TwoSpritesGrowThePageToAPowerOfTwo) {
    add(64, 64);
    add(64, 64);
    packed = kaz__pack_pages(queue, 1024, 0);
    EXPECT_EQ(log.count(rt::LogKind::debug, "\tSize 64 is too small. Resizing texpage to 128"), 1);
    EXPECT_EQ(growth_messages(), 1);
    EXPECT_EQ(rt::surface_get_width(packed.pageSurfaces[0].get()), 128);
    EXPECT_EQ(placements(), (std::vector<std::array<double, 5>>{{0, 0, 0, 64, 64}, {0, 64, 0, 64, 64}}));
    EXPECT_EQ(packed.placements[0].sprite, sprites[0]);  // equal keys leave in the order queued
}

TEST_F(PackPagesTest, FineGrowthTakesEighthSteps) {
    add(64, 64);
    add(64, 64);
    packed = kaz__pack_pages(queue, 1024, 1);
    for (const char* text :
         {"\tSize 64 is too small. Resizing texpage to 80", "\tSize 80 is too small. Resizing texpage to 96",
          "\tSize 96 is too small. Resizing texpage to 112",
          "\tSize 112 is too small. Resizing texpage to 128"}) {
        EXPECT_EQ(log.count(rt::LogKind::debug, text), 1) << text;
    }
    EXPECT_EQ(growth_messages(), 4);
    EXPECT_EQ(placements(), (std::vector<std::array<double, 5>>{{0, 0, 0, 64, 64}, {0, 64, 0, 64, 64}}));
}

TEST_F(PackPagesTest, AFullPageStartsTheNextAtThePowerOfTwoOfTheLargestLeft) {
    add(200, 200);
    add(200, 200);
    add(100, 100);
    packed = kaz__pack_pages(queue, 256, 0);
    EXPECT_EQ(log.count(rt::LogKind::debug, "\tSize 200 is too small. Resizing texpage to 256"), 1);
    EXPECT_EQ(log.count(rt::LogKind::debug, "\tTexpage0 is full, starting new texpage"), 1);
    EXPECT_EQ(log.count(rt::LogKind::debug, "\tTexpage1 is full, starting new texpage"), 1);
    ASSERT_EQ(packed.pageSurfaces.size(), 3u);
    EXPECT_EQ(rt::surface_get_width(packed.pageSurfaces[0].get()), 256);
    EXPECT_EQ(rt::surface_get_width(packed.pageSurfaces[1].get()), 256);  // key 200 rounded up
    EXPECT_EQ(rt::surface_get_width(packed.pageSurfaces[2].get()), 128);  // key 100 rounded up
    EXPECT_EQ(placements(), (std::vector<std::array<double, 5>>{
                                {0, 0, 0, 200, 200}, {1, 0, 0, 200, 200}, {2, 0, 0, 100, 100}}));
}

TEST_F(PackPagesTest, PagesHoldTheSpritesPixelsWhereThePlacementsSay) {
    add(8, 8, {255, 0, 0, 255});
    add(4, 4, {0, 0, 255, 128});
    packed = kaz__pack_pages(queue, 64, 0);
    const rt::Surface page = packed.pageSurfaces[0].get();
    for (const TexPlacement& p : packed.placements) {
        const Rgba expected = rt::sprite_get_pixel(p.sprite, 0, 0);
        EXPECT_EQ(rt::surface_get_pixel(page, int(p.x), int(p.y)), expected);
        EXPECT_EQ(rt::surface_get_pixel(page, int(p.x + p.w - 1), int(p.y + p.h - 1)), expected);
    }
}

TEST_F(PackPagesTest, ANewPageAboveTheLimitEndsTheProgram) {
    add(1000, 1000);
    add(600, 600);
    try {
        packed = kaz__pack_pages(queue, 1000, 0);
        FAIL() << "no error";
    } catch (const rt::FatalError& e) {
        EXPECT_STREQ(e.what(),
                     "Trying to compile a texture (1024) that is larger than the maximal texpage size (1000");
    }
    EXPECT_EQ(rt::surface_target_depth(), 0);
}

// What a pack that cannot finish reports, in order: the growth and full-page messages, then the
// fatal text. A new page above the limit names its own size (the largest key left, a power of two
// unless the growth is fine); a sprite that no page can hold, where every new page would start over
// as the one that took nothing, names the sprite's size.
TEST_F(PackPagesTest, APackThatCannotFinishReportsThePageThenTheFatalError) {
    struct Case {
        std::vector<std::array<int, 2>> sprites;
        double maxPageSize, fine;
        std::vector<std::string> debug;
        std::string fatal;
    };
    const std::string tooLarge = "Trying to compile a texture (";
    const std::string limit = ") that is larger than the maximal texpage size (";
    const Case cases[] = {
        // Key 1000 fills page 0 at the limit; the next page is the power of two above it.
        {{{1100, 900}},
         1000,
         0,
         {"\tTexpage0 is full, starting new texpage"},
         tooLarge + "1024" + limit + "1000"},
        // Fine: key 300 grows once to 364 (past 256 * 1.25), and the new page is the key itself.
        {{{400, 200}},
         256,
         1,
         {"\tSize 300 is too small. Resizing texpage to 364", "\tTexpage0 is full, starting new texpage"},
         tooLarge + "300" + limit + "256"},
        // Fine: key 205 is within the limit, so page 1 would start as page 0 did.
        {{{400, 10}},
         256,
         1,
         {"\tSize 205 is too small. Resizing texpage to 237",
          "\tSize 237 is too small. Resizing texpage to 269",
          "\tSize 269 is too small. Resizing texpage to 333", "\tTexpage0 is full, starting new texpage"},
         tooLarge + "400x10) that does not fit on a texpage of the maximal size (256)"},
        // Key 1005: page 0 grows to 1024, page 1 starts at 1024 and takes nothing either.
        {{{2000, 10}},
         1024,
         0,
         {"\tSize 1005 is too small. Resizing texpage to 1024", "\tTexpage0 is full, starting new texpage",
          "\tTexpage1 is full, starting new texpage"},
         tooLarge + "2000x10) that does not fit on a texpage of the maximal size (1024)"},
    };
    for (const Case& c : cases) {
        const std::string label = std::to_string(c.sprites[0][0]) + "x" + std::to_string(c.sprites[0][1]);
        queue.clear();
        log.clear();
        for (const auto& [w, h] : c.sprites) add(w, h);
        EXPECT_THROW(packed = kaz__pack_pages(queue, c.maxPageSize, c.fine), rt::FatalError) << label;
        std::vector<std::string> debug, fatal;
        for (const rt::LogEntry& e : log.entries()) {
            if (e.kind == rt::LogKind::debug) debug.push_back(e.text);
            if (e.kind == rt::LogKind::fatal) fatal.push_back(e.text);
        }
        EXPECT_EQ(debug, c.debug) << label;
        EXPECT_EQ(fatal, std::vector<std::string>{c.fatal}) << label;
        EXPECT_EQ(rt::surface_target_depth(), 0) << label;
    }
}

// A page that took nothing ends the pack only when the next page would repeat it. With a growth
// limit below the key (a negative finePageGrowth), page 0 keeps the key 150 and stays empty, and
// page 1, at the power of two above the key, holds the sprite.
TEST_F(PackPagesTest, AnEmptyPageIsFollowedByALargerOneThatHoldsTheSprite) {
    add(200, 100);
    packed = kaz__pack_pages(queue, 256, -2);
    EXPECT_EQ(log.count(rt::LogKind::debug, "\tTexpage0 is full, starting new texpage"), 1);
    ASSERT_EQ(packed.pageSurfaces.size(), 2u);
    EXPECT_EQ(rt::surface_get_width(packed.pageSurfaces[0].get()), 150);
    EXPECT_EQ(rt::surface_get_width(packed.pageSurfaces[1].get()), 256);
    EXPECT_EQ(placements(), (std::vector<std::array<double, 5>>{{1, 0, 0, 200, 100}}));
}

}  // namespace
}  // namespace kaz_test
