#include <kaz/compiler/page_packing.h>

#include <cmath>
#include <string>
#include <utility>

#include <kaz/runtime/gpu/draw.h>
#include <kaz/runtime/gpu/state.h>
#include <kaz/runtime/gpu/surface.h>
#include <kaz/runtime/gpu/texture.h>
#include <kaz/runtime/numeric.h>
#include <kaz/runtime/report.h>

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

void kaz__split_free_rect(std::vector<FreeRect>& freeRects, int index, double w, double h) {
    const FreeRect r = freeRects[static_cast<std::size_t>(index)];
    if (rt::less(h, r.h)) freeRects.push_back({r.x, r.y + h, r.w, r.h - h});
    if (rt::less(w, r.w)) freeRects.push_back({r.x + w, r.y, r.w - w, h});
    freeRects.erase(freeRects.begin() + index);
}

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

[[noreturn]] void sprite_never_fits(rt::Sprite sprite, double maxPageSize) {
    rt::show_error("Trying to compile a texture (" + rt::string(rt::sprite_get_width(sprite)) + "x" +
                       rt::string(rt::sprite_get_height(sprite)) +
                       ") that does not fit on a texpage of the maximal size (" + rt::string(maxPageSize) +
                       ")",
                   true);
}

int side(double pageSize) {
    return static_cast<int>(pageSize);
}

// New and resized pages hold transparent white where no sprite is drawn, as page 0 does.
void target_cleared(rt::Surface page) {
    rt::surface_set_target(page);
    rt::draw_clear_alpha(rt::c_white, 0);
}

// The working state of one packing: the current page is the last of out_.pageSurfaces and the render
// target; its placements are those from pageFirstEntry_ on.
class PagePacker {
  public:
    PagePacker(const SpriteQueue& queue, double maxPageSize, double finePageGrowth)
        : fine_(finePageGrowth > 0.5),
          maxPageSize_(maxPageSize),
          growthLimit_(maxPageSize * (1 + 0.25 * finePageGrowth)),
          pageStartQueue_(queue),
          packQueue_(pageStartQueue_) {
        open_page(queue.find_max_priority());
    }

    PackedPages run() {
        while (!packQueue_.empty()) {
            const rt::Sprite spr = packQueue_.find_max();
            const double w = rt::sprite_get_width(spr);
            const double h = rt::sprite_get_height(spr);
            if (const int rect = kaz__best_free_rect(freeRects_, w, h); rect != -1) {
                place(spr, rect, w, h);
            } else if (rt::less(pageSize_, growthLimit_)) {
                grow_page();
            } else {
                start_new_page(spr);
            }
        }
        rt::surface_reset_target();
        return std::move(out_);
    }

  private:
    void open_page(double size) {
        pageSize_ = size;
        pageStartSize_ = size;
        out_.pageSurfaces.emplace_back(rt::surface_create(side(size), side(size)));
        target_cleared(out_.pageSurfaces.back().get());
        freeRects_ = {{0, 0, size, size}};
        pageFirstEntry_ = out_.placements.size();
    }

    void place(rt::Sprite spr, int rectIndex, double w, double h) {
        packQueue_.delete_max();
        const FreeRect r = freeRects_[static_cast<std::size_t>(rectIndex)];
        rt::draw_sprite(spr, 0, r.x, r.y);
        out_.placements.push_back({pageIndex_, r.x, r.y, w, h, spr});
        kaz__split_free_rect(freeRects_, rectIndex, w, h);
    }

    // The current page is packed again from its start at the next size; earlier pages stay.
    void grow_page() {
        const double old = pageSize_;
        pageSize_ = kaz__grown_page_size(pageSize_, fine_);
        rt::show_debug_message("\tSize " + rt::string(old) + " is too small. Resizing texpage to " +
                               rt::string(pageSize_));
        freeRects_ = {{0, 0, pageSize_, pageSize_}};
        packQueue_ = pageStartQueue_;
        rt::surface_reset_target();
        const rt::Surface page = out_.pageSurfaces.back().get();
        rt::surface_resize(page, side(pageSize_), side(pageSize_));
        target_cleared(page);
        out_.placements.resize(pageFirstEntry_);
    }

    // The new page is sized by the key of the largest sprite left, rounded up to a power of two
    // unless the growth is fine. `spr` is the sprite that did not fit.
    void start_new_page(rt::Sprite spr) {
        rt::show_debug_message("\tTexpage" + rt::string(pageIndex_) + " is full, starting new texpage");
        double size = packQueue_.find_max_priority();
        if (!fine_) size = std::pow(2.0, std::ceil(std::log2(size)));
        if (rt::greater(size, maxPageSize_)) {
            release_pages();
            page_too_large(size, maxPageSize_);
        }
        // A page that took nothing leaves the same sprites to pack; started at the same size, the
        // new page would end the same way, and so would every page after it.
        if (out_.placements.size() == pageFirstEntry_ && size == pageStartSize_) {
            release_pages();
            sprite_never_fits(spr, maxPageSize_);
        }
        ++pageIndex_;
        rt::surface_reset_target();
        open_page(size);
        pageStartQueue_ = packQueue_;
    }

    // The program ends with the error; the pages go first so that nothing is left bound or alive.
    void release_pages() {
        rt::surface_reset_target();
        out_.pageSurfaces.clear();
    }

    const bool fine_;
    const double maxPageSize_;
    const double growthLimit_;
    SpriteQueue pageStartQueue_;  // the queue as the current page began; a page that grows starts over
    SpriteQueue packQueue_;       // the sprites not placed yet
    std::vector<FreeRect> freeRects_;
    PackedPages out_;
    double pageSize_ = 0;
    double pageStartSize_ = 0;  // the size the current page was opened at
    int pageIndex_ = 0;
    std::size_t pageFirstEntry_ = 0;
};

}  // namespace

PackedPages kaz__pack_pages(const SpriteQueue& queue, double maxPageSize, double finePageGrowth) {
    rt::gpu_set_zwriteenable(false);
    rt::gpu_set_ztestenable(false);
    rt::gpu_set_cullmode(rt::cull_noculling);
    rt::gpu_set_blendmode_ext(rt::bm_one, rt::bm_zero);
    return PagePacker(queue, maxPageSize, finePageGrowth).run();
}
