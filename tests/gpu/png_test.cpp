// The PNG reader against a whole-image decode, its refusal of headers that lie about their size,
// and the writer under a full disk or a kill.
#include <kaz/runtime/gpu/png.h>

#include <gtest/gtest.h>
#include <spng.h>
#include <zlib.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <kaz/runtime/gpu/gpu.h>
#include <kaz/runtime/report.h>
#include "tests/gpu/gpu_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/disk_files.h"
#include "tests/support/temp_dirs.h"

namespace {

using kaz_test::GpuTest;

using Bytes = std::vector<std::uint8_t>;

// Writes the most significant byte first, the order PNG uses for its integers: 1 becomes 0, 0, 0,
// 1.
void put_u32(Bytes& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// Appends length, type, data and checksum. The length counts the data alone while the CRC covers
// type and data, so start is taken after the length is written. The type must have at least four
// characters; empty data is fine and gives a chunk of 12 bytes.
void put_chunk(Bytes& out, const char* type, const Bytes& data) {
    put_u32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put_u32(out,
            static_cast<std::uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

// A PNG file of an RGBA8 header and the given image data, written as they are.
Bytes png_claiming(std::uint32_t width, std::uint32_t height, const Bytes& imageData) {
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Bytes header;
    put_u32(header, width);
    put_u32(header, height);
    // Bit depth 8 and the colour type, then compression, filter and interlace methods, all 0.
    header.insert(header.end(), {8, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA, 0, 0, 0});
    put_chunk(png, "IHDR", header);
    // The chunk gets a correct CRC whatever the data is, so a checksum cannot be the reason a
    // reader turns the file down.
    put_chunk(png, "IDAT", imageData);
    put_chunk(png, "IEND", {});
    return png;
}

// compressBound gives the worst case to allocate; compress2 then overwrites size with the length
// really used, and the buffer is cut to it. Without the cut, stray zeros would follow the stream.
Bytes compressed(const Bytes& raw) {
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    Bytes out(size);
    compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 9);
    out.resize(size);
    return out;
}

// The stream is a temporary, so it is flushed and closed by the end of the statement and the file
// can be opened right after the call.
void write(const std::string& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

struct ContextFree {
    void operator()(spng_ctx* c) const { spng_ctx_free(c); }
};
using Png = std::unique_ptr<spng_ctx, ContextFree>;

// spng's encoder, for every colour type, depth and interlacing.
Bytes encode(const spng_ihdr& header, const Bytes& raw, bool withTransparency) {
    Png png(spng_ctx_new(SPNG_CTX_ENCODER));
    // Without this option the encoder expects a file or stream to write to, and there would be no
    // buffer to fetch below.
    spng_set_option(png.get(), SPNG_ENCODE_TO_BUFFER, 1);
    spng_ihdr h = header;
    spng_set_ihdr(png.get(), &h);
    if (header.color_type == SPNG_COLOR_TYPE_INDEXED) {
        spng_plte palette{};
        // One entry for each index the depth can express (4 at depth 2, 256 at depth 8), so random
        // pixel data never points past the palette. The casts let the products wrap at 256.
        palette.n_entries = 1u << header.bit_depth;
        for (std::uint32_t i = 0; i < palette.n_entries; ++i)
            palette.entries[i] = {static_cast<std::uint8_t>(i * 7), static_cast<std::uint8_t>(i * 13),
                                  static_cast<std::uint8_t>(255 - i), 255};
        spng_set_plte(png.get(), &palette);
    }
    if (withTransparency) {
        // One struct serves three colour types, and the header's type decides which fields count:
        // gray, the red, green and blue triple, or the alphas of the first palette entries. The
        // value 1 and the two entries fit even a depth of 1.
        spng_trns trns{};
        trns.gray = 1;
        trns.red = trns.green = trns.blue = 1;
        trns.n_type3_entries = 2;
        trns.type3_alpha[0] = 0;
        trns.type3_alpha[1] = 128;
        spng_set_trns(png.get(), &trns);
    }
    // SPNG_FMT_PNG means that raw is already laid out as the header says, so its size must be
    // exactly the packed rows times the height.
    const int ret = spng_encode_image(png.get(), raw.data(), raw.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
    EXPECT_EQ(ret, 0) << spng_strerror(ret);
    std::size_t length = 0;
    int error = 0;
    // The buffer comes from malloc and belongs to the caller, hence free as the deleter.
    const std::unique_ptr<void, decltype(&std::free)> encoded(spng_get_png_buffer(png.get(), &length, &error),
                                                              &std::free);
    const auto* p = static_cast<const std::uint8_t*>(encoded.get());
    // A failed encode gives an empty result instead of reading through null.
    return p ? Bytes(p, p + length) : Bytes{};
}

// The straightforward decode the reader replaced: the whole image at once.
Bytes decode_whole(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    Png png(spng_ctx_new(0));
    spng_set_crc_action(png.get(), SPNG_CRC_USE, SPNG_CRC_USE);
    spng_set_png_file(png.get(), file);
    std::size_t size = 0;
    spng_decoded_image_size(png.get(), SPNG_FMT_RGBA8, &size);
    Bytes pixels(size);
    // SPNG_DECODE_TRNS turns the tRNS data into alpha; without it those images would come out
    // opaque and the comparison would miss transparency.
    const int ret = spng_decode_image(png.get(), pixels.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
    // spng does not close a file it was handed, so it is closed here, on success and failure
    // alike.
    std::fclose(file);
    return ret == 0 ? pixels : Bytes{};
}

// Encodes noise in each valid mix of colour type, depth, interlacing and transparency, then
// compares the reader's pixels with those of decode_whole on the same file.
TEST(PngRead, GivesTheSamePixelsAsAWholeImageDecodeForEveryKindOfPng) {
    kaz_test::TempDirs dirs;
    struct Kind {
        // Samples per pixel as stored; an indexed pixel is one sample, whatever its palette holds.
        std::uint8_t colourType, channels;
        std::vector<std::uint8_t> depths;
    };
    const Kind kinds[] = {{SPNG_COLOR_TYPE_GRAYSCALE, 1, {1, 2, 4, 8, 16}},
                          {SPNG_COLOR_TYPE_TRUECOLOR, 3, {8, 16}},
                          {SPNG_COLOR_TYPE_INDEXED, 1, {1, 2, 4, 8}},
                          {SPNG_COLOR_TYPE_GRAYSCALE_ALPHA, 2, {8, 16}},
                          {SPNG_COLOR_TYPE_TRUECOLOR_ALPHA, 4, {8, 16}}};
    // A fixed seed repeats the same sizes and pixels on every run, so a failure can be reproduced.
    std::mt19937 random(12);
    const std::string path = dirs.working() + "kind.png";
    int checked = 0;
    for (const Kind& kind : kinds) {
        for (std::uint8_t depth : kind.depths) {
            for (std::uint8_t interlace : {0, 1}) {
                for (bool transparency : {false, true}) {
                    const bool hasAlpha = kind.channels == 2 || kind.channels == 4;
                    if (transparency && hasAlpha) continue;  // tRNS is for the others only
                    spng_ihdr header{};
                    // Widths run from 1 to 37 and heights from 1 to 23, small enough for rows that
                    // end inside a byte and for interlace passes with no pixels.
                    header.width = 1 + random() % 37;
                    header.height = 1 + random() % 23;
                    header.bit_depth = depth;
                    header.color_type = kind.colourType;
                    header.interlace_method = interlace;
                    // Bits rounded up to whole bytes: 5 grey pixels at depth 1 take (5 + 7) / 8 =
                    // 1 byte, and 5 truecolour pixels at depth 16 take (240 + 7) / 8 = 30.
                    const std::size_t rowBytes = (header.width * kind.channels * depth + 7) / 8;
                    Bytes raw(rowBytes * header.height);
                    for (auto& b : raw) b = static_cast<std::uint8_t>(random());
                    write(path, encode(header, raw, transparency));
                    const std::string what = "type " + std::to_string(kind.colourType) + " depth " +
                                             std::to_string(depth) + " interlace " +
                                             std::to_string(interlace);
                    const Bytes oracle = decode_whole(path);
                    // A failed reference decode is empty, so it stops the test here rather than
                    // serve as the expected result.
                    ASSERT_EQ(oracle.size(), std::size_t{header.width} * header.height * 4) << what;
                    rt::Image image;
                    ASSERT_TRUE(rt::png_read(path, image)) << what;
                    EXPECT_EQ(image.width, static_cast<int>(header.width)) << what;
                    EXPECT_EQ(image.height, static_cast<int>(header.height)) << what;
                    EXPECT_EQ(image.rgba, oracle) << what;
                    ++checked;
                }
            }
        }
    }
    // Both interlace methods, times 5 grey, 2 truecolour and 4 indexed depths with and without
    // tRNS, plus 2 depths for each alpha type: 2 * 26 = 52. It fails if a condition in the loops
    // starts to skip cases.
    EXPECT_EQ(checked, 2 * (5 * 2 + 2 * 2 + 4 * 2 + 2 + 2));
}

// A header may claim any size up to 16384 x 16384 (1 GiB of RGBA): the reader believes it only as far
// as the file's data can hold it, and takes memory only for rows that really decode. Measured in a
// child process, whose peak resident memory starts at what it inherited.
TEST(PngRead, AHeaderItsDataCannotHoldCostsNoMemory) {
    kaz_test::TempDirs dirs;
    struct Case {
        const char* what;
        Bytes file;
    };
    const Case cases[] = {
        {"68 bytes claiming 16384 x 16384", png_claiming(16384, 16384, compressed(Bytes(3, 0)))},
        // 1.1 MB could hold that much, but the stream breaks at its first byte.
        {"1.1 MB of broken data claiming 16384 x 16384", png_claiming(16384, 16384, Bytes(1100000, 0))},
    };
    // 8 bytes of signature, 25 of IHDR, 12 + 11 of IDAT and 12 of IEND. It holds the case to the
    // size its description gives.
    ASSERT_EQ(cases[0].file.size(), 68u);
    for (const Case& c : cases) {
        const std::string path = dirs.working() + "claim.png";
        write(path, c.file);
        // Each case gets its own child because a peak never falls: growth in one case could hide
        // that of the next.
        const kaz_test::ChildEnd end = kaz_test::run_in_child([&] {
            const long before = kaz_test::peak_resident_kib();
            rt::Image image;
            const bool read = rt::png_read(path, image);
            const long grown = kaz_test::peak_resident_kib() - before;
            // Packs both results into the exit code, so 3 means both went wrong. The limit of 32 *
            // 1024 KiB leaves room for working buffers and is far below the 1 GiB claimed.
            return (read ? 1 : 0) | (grown > 32 * 1024 ? 2 : 0);
        });
        EXPECT_EQ(end.exitCode, 0) << c.what << " (1: decoded, 2: took more than 32 MiB)";
    }
}

// 2 by 2: red, green / blue, half-transparent white.
const Bytes kPixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};

// The page of an earlier compile stays whole when the disk fills up or the writer is killed.
TEST_F(GpuTest, SpriteSaveOnAFullDiskOrKilledLeavesTheOldImage) {
    using kaz_test::AtFileLimit;
    kaz_test::TempDirs dirs;
    const std::string path = dirs.save() + "CompiledTex0.png";
    ASSERT_TRUE(rt::png_write(path, 2, 2, kPixels));
    const std::string old = kaz_test::file_contents(path);
    // 262144 bytes that stay about that size as a PNG, far over the limit of 4096, so the save is
    // sure to break off partway.
    Bytes big(256 * 256 * 4);
    std::mt19937 random(3);
    for (auto& b : big) b = static_cast<std::uint8_t>(random());  // noise: it does not compress
    const rt::Sprite page = rt::sprite_create_from_rgba(256, 256, big);
    for (const AtFileLimit at : {AtFileLimit::writeFails, AtFileLimit::processKilled}) {
        const kaz_test::ChildEnd end = kaz_test::run_in_child([&] {
            rt::LogCapture log;
            // Set inside the child, so the limit does not bind the test process, and only after
            // the old image has been written.
            kaz_test::limit_file_size(4096, at);
            const bool saved = rt::sprite_save(page, 0, path);
            const bool reported =
                log.contains(rt::LogKind::error, "Could not save the sprite to " + path + ": ");
            // 0 needs both a false return and an error in the log. The log lives in the child's
            // memory, so the exit code has to carry the answer out.
            return (saved ? 1 : 0) | (reported ? 0 : 2);
        });
        if (at == AtFileLimit::writeFails) {
            EXPECT_EQ(end.exitCode, 0) << "1: claimed success, 2: not reported";
        } else {
            // SIGXFSZ is what the system sends a process that writes past its file size limit. The
            // child dies in the middle of the save, so there is no exit code to check.
            EXPECT_EQ(end.signal, SIGXFSZ);
        }
        // Checked after both endings: a save that wrote straight over the path would leave a
        // truncated file here.
        EXPECT_EQ(kaz_test::file_contents(path), old);
    }
    rt::sprite_delete(page);
}

}  // namespace
