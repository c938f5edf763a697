#include <kaz/runtime/gpu/png.h>

#include <spng.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include <kaz/runtime/files.h>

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

// Deflate turns one byte into at most 1032 (a 258-byte match coded in two bits).
constexpr std::uint64_t kDeflateMaxRatio = 1032;

int channels(std::uint8_t colourType) {
    switch (colourType) {
        case SPNG_COLOR_TYPE_TRUECOLOR:
            return 3;
        case SPNG_COLOR_TYPE_GRAYSCALE_ALPHA:
            return 2;
        case SPNG_COLOR_TYPE_TRUECOLOR_ALPHA:
            return 4;
        default:  // greyscale, indexed
            return 1;
    }
}

// Every pixel is in the compressed data once (in one pass when interlaced), so a file of n bytes
// holds at most 1032 n bytes of them: a header that claims more is refused before it is believed.
bool data_can_hold(const spng_ihdr& header, std::uint64_t fileBytes) {
    const std::uint64_t bits =
        std::uint64_t{header.width} * header.height * channels(header.color_type) * header.bit_depth;
    return (bits + 7) / 8 <= kDeflateMaxRatio * fileBytes;
}

// Decodes row by row into pixels, which grows only as rows decode: address space for the whole image
// is reserved, but a file whose data ends or breaks early costs only the rows it really held.
bool decode_rows(spng_ctx* png, std::size_t size, std::uint32_t height, std::vector<std::uint8_t>& pixels) {
    if (spng_decode_image(png, nullptr, 0, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS | SPNG_DECODE_PROGRESSIVE) != 0)
        return false;
    const std::size_t rowBytes = size / height;
    pixels.reserve(size);
    int ret = 0;
    do {
        spng_row_info row{};
        ret = spng_get_row_info(png, &row);
        if (ret != 0) break;
        // An interlaced image comes back to each row once per pass.
        const std::size_t end = (std::size_t{row.row_num} + 1) * rowBytes;
        if (pixels.size() < end) pixels.resize(end);
        ret = spng_decode_row(png, pixels.data() + std::size_t{row.row_num} * rowBytes, rowBytes);
    } while (ret == 0);
    return ret == SPNG_EOI && pixels.size() == size;
}

}  // namespace

bool png_read(std::string_view path, Image& out) {
    File file(std::fopen(resolve_path(path).c_str(), "rb"));
    if (!file) return false;
    struct stat st {};
    if (::fstat(::fileno(file.get()), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    Png png(spng_ctx_new(0));
    if (!png) return false;
    spng_set_crc_action(png.get(), SPNG_CRC_USE, SPNG_CRC_USE);
    spng_set_image_limits(png.get(), kMaxSide, kMaxSide);
    if (spng_set_png_file(png.get(), file.get()) != 0) return false;
    spng_ihdr header{};
    if (spng_get_ihdr(png.get(), &header) != 0) return false;
    if (!data_can_hold(header, static_cast<std::uint64_t>(st.st_size))) return false;
    std::size_t size = 0;
    if (spng_decoded_image_size(png.get(), SPNG_FMT_RGBA8, &size) != 0) return false;
    std::vector<std::uint8_t> pixels;
    try {
        if (!decode_rows(png.get(), size, header.height, pixels)) return false;
    } catch (const std::bad_alloc&) {
        return false;  // a believable image still too large for this machine
    }
    out.width = static_cast<int>(header.width);
    out.height = static_cast<int>(header.height);
    out.rgba = std::move(pixels);
    return true;
}

WriteResult png_write(std::string_view path, int width, int height, std::span<const std::uint8_t> rgba) {
    const std::size_t size =
        static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0)) * 4;
    if (width < 1 || height < 1 || rgba.size() != size) {
        return {std::to_string(rgba.size()) + " bytes are no " + std::to_string(width) + " x " +
                std::to_string(height) + " RGBA image"};
    }
    Png png(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!png) return {"no PNG encoder could be made"};
    spng_set_option(png.get(), SPNG_ENCODE_TO_BUFFER, 1);
    spng_ihdr header{};
    header.width = static_cast<std::uint32_t>(width);
    header.height = static_cast<std::uint32_t>(height);
    header.bit_depth = 8;
    header.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    int ret = spng_set_ihdr(png.get(), &header);
    if (ret == 0) ret = spng_encode_image(png.get(), rgba.data(), size, SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
    std::size_t length = 0;
    const std::unique_ptr<void, decltype(&std::free)> encoded(
        ret == 0 ? spng_get_png_buffer(png.get(), &length, &ret) : nullptr, &std::free);
    if (!encoded) return {std::string("encoding failed (") + spng_strerror(ret) + ")"};
    return file_replace(path, {static_cast<const std::uint8_t*>(encoded.get()), length});
}

}  // namespace rt
