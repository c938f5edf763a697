/*
 * Packs queued sprites, highest priority first, onto square texture pages and records where each
 * one was drawn. Free space is a list of rectangles, and every placement uses up one and adds what
 * is left of it. When a sprite fits nowhere, the current page grows and is packed again from the
 * queue it started with; once its size reaches the growth limit, a new page takes the sprites that
 * remain.
 */
#include "compiler/page_packing.h"

#include <cmath>
#include <string>

#include "runtime/gpu/draw.h"
#include "runtime/gpu/state.h"
#include "runtime/gpu/surface.h"
#include "runtime/gpu/texture.h"
#include "runtime/numeric.h"
#include "runtime/report.h"

// Chooses the fitting rectangle with the smallest width plus height, or -1 when none fits. For a
// 10x10 sprite, 32x32 (sum 64) beats 64x16 (sum 80). On a tie the earlier entry wins, and sums of
// 99999 or more are never chosen.
int kaz__best_free_rect(const std::vector<FreeRect>& freeRects, double w, double h) {
    double best = 99999;
    int bestIndex = -1;
    for (std::size_t i = 0; i < freeRects.size(); ++i) {
        const FreeRect& r = freeRects[i];
        if (!rt::greater(w, r.w) && !rt::greater(h, r.h) && rt::less(r.w + r.h, best)) {
            best = r.w + r.h;
            bestIndex = static_cast<int>(i);
        }
    }
    return bestIndex;
}

// Splits the rest into a full-width strip below the sprite and a strip to its right that is only
// as high as the sprite, so the two never overlap. A 20x10 sprite in a 64x64 rectangle at (0, 0)
// leaves 64x54 at (0, 10) and 44x10 at (20, 0). The index must be valid, so -1 has to be ruled out
// first.
void kaz__split_free_rect(std::vector<FreeRect>& freeRects, int index, double w, double h) {
    // A copy, since push_back may reallocate the list and would leave a reference dangling.
    const FreeRect r = freeRects[static_cast<std::size_t>(index)];
    if (rt::less(h, r.h)) freeRects.push_back({r.x, r.y + h, r.w, r.h - h});
    if (rt::less(w, r.w)) freeRects.push_back({r.x + w, r.y, r.w - w, h});
    // The new strips were added at the end, so the index still names the used rectangle.
    freeRects.erase(freeRects.begin() + index);
}

// Coarse growth goes to the next power of two above the size, so 256 becomes 512; the + 1 keeps an
// exact power from returning itself. Fine growth adds an eighth of that power: 256 becomes 320,
// then 384.
double kaz__grown_page_size(double pageSize, bool fine) {
    const double above = std::ceil(std::log2(pageSize + 1));
    return fine ? pageSize + std::pow(2.0, above - 3) : std::pow(2.0, above);
}

namespace {

[[noreturn]] void page_too_large(double pageSize, double maxPageSize) {
    rt::show_error("Trying to compile a texture (" + rt::string(pageSize) +
                       ") that is larger than the maximal texpage size (" + rt::string(maxPageSize),
                   true);
}

// A sprite that did not fit even on an empty page of the largest size would start every new page
// over again.
[[noreturn]] void sprite_never_fits(rt::Sprite sprite, double maxPageSize) {
    rt::show_error("Trying to compile a texture (" + rt::string(rt::sprite_get_width(sprite)) + "x" +
                       rt::string(rt::sprite_get_height(sprite)) +
                       ") that does not fit on a texpage of the maximal size (" + rt::string(maxPageSize) +
                       ")",
                   true);
}

// The program ends with the error; the pages go first so that nothing is left bound or alive.
void release_pages(PackedPages& out) {
    rt::surface_reset_target();
    for (rt::Surface page : out.pageSurfaces) rt::surface_free(page);
    out.pageSurfaces.clear();
}

int side(double pageSize) {
    return static_cast<int>(pageSize);
}

// New and resized pages hold transparent white where no sprite is drawn, as page 0 does.
void target_cleared(rt::Surface page) {
    rt::surface_set_target(page);
    rt::draw_clear_alpha(rt::c_white, 0);
}

}  // namespace

PackedPages kaz__pack_pages(const SpriteQueue& queue, double maxPageSize, double finePageGrowth) {
    const bool fine = finePageGrowth > 0.5;
    // For a maximum of 2048 the limit is 2048 with a growth setting of 0 and 2560 with a setting
    // of 1.
    const double growthLimit = maxPageSize * (1 + 0.25 * finePageGrowth);
    PackedPages out;

    // The highest priority in the queue serves as the side length of the first page.
    double pageSize = queue.find_max_priority();
    // The queue as it stood when the current page began; a resize restarts from it.
    SpriteQueue pageStartQueue = queue;
    SpriteQueue packQueue = pageStartQueue;

    rt::gpu_set_zwriteenable(false);
    rt::gpu_set_ztestenable(false);
    rt::gpu_set_cullmode(rt::cull_noculling);
    // Source one and destination zero overwrite the page's pixels, alpha included, instead of
    // blending with them.
    rt::gpu_set_blendmode_ext(rt::bm_one, rt::bm_zero);

    std::vector<FreeRect> freeRects{{0, 0, pageSize, pageSize}};
    out.pageSurfaces.push_back(rt::surface_create(side(pageSize), side(pageSize)));
    int pageIndex = 0;
    // Index of the current page's first placement; entries before it belong to finished pages.
    std::size_t pageFirstEntry = 0;
    target_cleared(out.pageSurfaces[0]);

    while (!packQueue.empty()) {
        const rt::Sprite spr = packQueue.find_max();
        const double w = rt::sprite_get_width(spr);
        const double h = rt::sprite_get_height(spr);
        const int bestIndex = kaz__best_free_rect(freeRects, w, h);
        if (bestIndex != -1) {
            packQueue.delete_max();
            const FreeRect r = freeRects[static_cast<std::size_t>(bestIndex)];
            rt::draw_sprite(spr, 0, r.x, r.y);
            out.placements.push_back({pageIndex, r.x, r.y, w, h, spr});
            kaz__split_free_rect(freeRects, bestIndex, w, h);
            continue;
        }
        rt::Surface& page = out.pageSurfaces.back();
        if (rt::less(pageSize, growthLimit)) {
            const double old = pageSize;
            pageSize = kaz__grown_page_size(pageSize, fine);
            rt::show_debug_message("\tSize " + rt::string(old) + " is too small. Resizing texpage to " +
                                   rt::string(pageSize));
            freeRects = {{0, 0, pageSize, pageSize}};
            packQueue = pageStartQueue;
            // The page is the current target, so it is released for the resize, then bound again
            // and cleared for the sprites to be redrawn.
            rt::surface_reset_target();
            rt::surface_resize(page, side(pageSize), side(pageSize));
            target_cleared(page);
            // Drops only this page's placements, because its sprites are back in the queue.
            out.placements.resize(pageFirstEntry);
            continue;
        }
        if (out.placements.size() == pageFirstEntry) {
            release_pages(out);
            sprite_never_fits(spr, maxPageSize);
        }
        rt::show_debug_message("\tTexpage" + rt::string(pageIndex) + " is full, starting new texpage");
        pageSize = packQueue.find_max_priority();
        // Rounds up to a power of two: 300 becomes 512, while 256 stays 256.
        if (!fine) pageSize = std::pow(2.0, std::ceil(std::log2(pageSize)));
        if (rt::greater(pageSize, maxPageSize)) {
            release_pages(out);
            page_too_large(pageSize, maxPageSize);
        }
        ++pageIndex;
        rt::surface_reset_target();
        out.pageSurfaces.push_back(rt::surface_create(side(pageSize), side(pageSize)));
        target_cleared(out.pageSurfaces.back());
        freeRects = {{0, 0, pageSize, pageSize}};
        // From here on a resize repeats only this page, not the sprites placed on earlier ones.
        pageStartQueue = packQueue;
        pageFirstEntry = out.placements.size();
    }
    rt::surface_reset_target();
    return out;
}
