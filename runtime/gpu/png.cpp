/*
 * Reads a PNG into RGBA8 pixels and writes RGBA8 pixels back through libspng, with the C file and
 * the spng context each held by a unique_ptr so that every early return releases them. In both
 * functions the context is declared after the file, so it is freed first, while the FILE it works
 * on is still open.
 */
#include "runtime/gpu/png.h"

#include <spng.h>

#include <cstdio>
#include <memory>
#include <string>

#include "runtime/files.h"

namespace rt {
namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

struct ContextFree {
    void operator()(spng_ctx* c) const { spng_ctx_free(c); }
};
using Png = std::unique_ptr<spng_ctx, ContextFree>;

// Larger images are refused rather than allocated (a broken header could ask for gigabytes).
constexpr std::uint32_t kMaxSide = 16384;

}  // namespace

bool png_read(std::string_view path, Image& out) {
    File file(std::fopen(resolve_path(path).c_str(), "rb"));
    if (!file) return false;
    Png png(spng_ctx_new(0));
    if (!png) return false;
    // A chunk whose checksum does not match is used all the same, for critical and ancillary
    // chunks alike.
    spng_set_crc_action(png.get(), SPNG_CRC_USE, SPNG_CRC_USE);
    // The limits have to be in place before the header is read, so that a width of 16385 fails
    // there and nothing is allocated. The largest accepted image takes 16384 * 16384 * 4 bytes,
    // which is 1 GiB.
    spng_set_image_limits(png.get(), kMaxSide, kMaxSide);
    if (spng_set_png_file(png.get(), file.get()) != 0) return false;
    spng_ihdr header{};
    if (spng_get_ihdr(png.get(), &header) != 0) return false;
    std::size_t size = 0;
    if (spng_decoded_image_size(png.get(), SPNG_FMT_RGBA8, &size) != 0) return false;
    std::vector<std::uint8_t> pixels(size);
    // SPNG_DECODE_TRNS turns a tRNS chunk into alpha. The caller's image is assigned only after
    // this succeeds, so a failed read leaves it as it was.
    if (spng_decode_image(png.get(), pixels.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS) != 0)
        return false;
    out.width = static_cast<int>(header.width);
    out.height = static_cast<int>(header.height);
    out.rgba = std::move(pixels);
    return true;
}

bool png_write(std::string_view path, int width, int height, std::span<const std::uint8_t> rgba) {
    if (width < 1 || height < 1) return false;
    // The sides are widened before multiplying, so the product is not formed in int; 3 by 2 pixels
    // need 24 bytes. Sizes are checked before the file is opened, because "wb" empties an existing
    // file.
    const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    if (rgba.size() != size) return false;
    File file(std::fopen(resolve_path(path).c_str(), "wb"));
    if (!file) return false;
    Png png(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!png) return false;
    if (spng_set_png_file(png.get(), file.get()) != 0) return false;
    spng_ihdr header{};
    header.width = static_cast<std::uint32_t>(width);
    header.height = static_cast<std::uint32_t>(height);
    header.bit_depth = 8;
    header.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    if (spng_set_ihdr(png.get(), &header) != 0) return false;
    if (spng_encode_image(png.get(), rgba.data(), size, SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE) != 0)
        return false;
    // FileCloser drops the result of fclose, so the flush here is what reports a failed buffered
    // write, such as on a full disk.
    return std::fflush(file.get()) == 0;
}

}  // namespace rt
