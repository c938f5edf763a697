#pragma once
// The first half of kaz_compile_end: drawing every queued sprite into square texture pages with a
// best-fit guillotine packer. A page that has no room grows (to the next power of two, or in eighths
// of one in the fine mode) and is packed again from its start, up to maxPageSize * (1 + 0.25 *
// finePageGrowth); then a new page starts. Internal to the compiler.
#include <vector>

#include <kaz/compiler/sprite_queue.h>
#include <kaz/runtime/gpu/handles.h>

struct FreeRect {
    double x, y, w, h;
};

// Where a packed sprite lies; placements are in the order the sprites left the queue.
struct TexPlacement {
    int page;
    double x, y, w, h;
    rt::Sprite sprite;
};

struct PackedPages {
    std::vector<TexPlacement> placements;
    // Page number -> its surface, side = the page's size; they go with the result.
    std::vector<rt::Owned<rt::Surface>> pageSurfaces;
};

// One free-rectangle choice: the fitting rectangle of smallest w + h, the earliest of equals; -1 when
// none fits.
int kaz__best_free_rect(const std::vector<FreeRect>& freeRects, double w, double h);
// Cuts the sprite's corner out of rectangle `index`: the part below (full width), then the part to its
// right (sprite height) are appended, and the used rectangle removed.
void kaz__split_free_rect(std::vector<FreeRect>& freeRects, int index, double w, double h);
// The next page size of a page that grows.
double kaz__grown_page_size(double pageSize, bool fine);

// Packs the queue (which is left unchanged). Sets depth write and test off, no culling and the blend
// mode (one, zero), and leaves them so. The queue must not be empty.
// A page that can grow no further ends with "\tTexpage<N> is full, starting new texpage"; then a new
// page larger than maxPageSize raises the fatal show_error naming that page's size (the key of the
// largest sprite left, rounded up to a power of two unless the growth is fine). A sprite that fits
// on no page, which would make every new page start over as the one that took nothing, raises the
// fatal show_error naming the sprite's size instead.
PackedPages kaz__pack_pages(const SpriteQueue& queue, double maxPageSize, double finePageGrowth);
