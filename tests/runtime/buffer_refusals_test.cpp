// Sizes and offsets no buffer can take (negative, or past what the memory can give), and sizes that
// are sound where the memory is short: every buffer operation that grows or allocates refuses them
// with a report and leaves its buffers as they were. None throws: only show_error does.
//
// Each case runs in a child process whose address space is limited to what it holds plus kHeadroom,
// so that sizes past 2^31 fail there as they would on a machine with less memory, and a failed
// allocation cannot disturb the test program.
#include <kaz/runtime/buffer.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <kaz/runtime/report.h>
#include "tests/support/child_process.h"
#include "tests/support/temp_dirs.h"

namespace {

using namespace rt;

constexpr std::uint64_t kHeadroom = 64 << 20;
// Sound sizes, but past the headroom.
constexpr std::int64_t kPastHeadroom = 80 << 20;

// What a refused operation must leave as it was.
struct Seen {
    std::int64_t size = 0, position = 0;
    std::vector<std::uint8_t> ends;  // the first and last bytes
    int live = 0;
    friend bool operator==(const Seen&, const Seen&) = default;
};

Seen seen(Buffer b) {
    Seen s{buffer_get_size(b), buffer_tell(b), {}, buffer_live_count()};
    const auto bytes = buffer_read_bytes(b);
    const std::size_t n = std::min<std::size_t>(bytes.size(), 16);
    s.ends.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
    s.ends.insert(s.ends.end(), bytes.end() - static_cast<std::ptrdiff_t>(n), bytes.end());
    return s;
}

// A grow buffer of twelve known bytes, read up to 5.
Buffer small_buffer() {
    const std::uint8_t bytes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    const Buffer b = buffer_create_from_bytes(bytes);
    buffer_seek(b, buffer_seek_start, 5);
    return b;
}

// What one case does: the operation on the buffer watched (made by `prepare`, before the limit), and
// the one report it must make. The operation frees what else it makes, and gives whether its own
// result is that of a refusal (an invalid handle, an empty string).
struct Refusal {
    std::string what;
    std::function<Buffer()> prepare;
    std::function<bool(Buffer)> operation;
    std::string report;
};

// The child's exit code: 0, or 1 when the report was not made once (or others were made), 2 when the
// buffer watched or the live count changed, 4 when the operation threw, 8 when it gave a result.
int refused_in_child(const Refusal& c) {
    const Buffer watched = c.prepare();
    const Seen before = seen(watched);
    kaz_test::limit_address_space(kHeadroom);
    LogCapture log;
    bool refusal = false;
    try {
        refusal = c.operation(watched);
    } catch (...) {
        return 4;
    }
    const bool reported = log.entries().size() == 1 && log.count(LogKind::error, c.report) == 1;
    return (reported ? 0 : 1) | (seen(watched) == before ? 0 : 2) | (refusal ? 0 : 8);
}

void expect_refused(const std::vector<Refusal>& cases) {
    for (const Refusal& c : cases) {
        const kaz_test::ChildEnd end = kaz_test::run_in_child([&] { return refused_in_child(c); });
        EXPECT_EQ(end.signal, 0) << c.what;
        EXPECT_EQ(end.exitCode, 0) << c.what << " (1: not reported as \"" << c.report
                                   << "\", 2: the buffer changed, 4: it threw, 8: it gave a result)";
    }
}

// An operation that gives no result of its own.
std::function<bool(Buffer)> only(std::function<void(Buffer)> operation) {
    return [operation](Buffer b) {
        operation(b);
        return true;
    };
}

// A copy from a buffer of its own, freed afterwards.
bool copied(Buffer source, std::int64_t offset, std::int64_t size, Buffer destination, std::int64_t to) {
    buffer_copy(source, offset, size, destination, to);
    buffer_delete(source);
    return true;
}

constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
struct Absurd {
    const char* what;
    std::int64_t value;
};
const Absurd kAbsurd[] = {
    {"-1", -1},
    {"the most negative", std::numeric_limits<std::int64_t>::min()},
    {"past 2^31", (std::int64_t{1} << 31) + 3},
    {"past 2^62", (std::int64_t{1} << 62) + 3},
    {"2^63 - 1", kMost},
};

// The end of n bytes at v, past the int64 range for the largest offset.
std::string end_of(std::int64_t v, std::uint64_t n) {
    return std::to_string(static_cast<std::uint64_t>(v) + n);
}

// Creating, resizing, and writing or copying into a grow buffer at an offset: an absurd size or offset
// is refused, whatever the kind of buffer and the operation.
TEST(BufferRefusals, AbsurdSizesAndOffsetsOfOperationsThatGrow) {
    std::vector<Refusal> cases;
    for (const Absurd& a : kAbsurd) {
        const std::int64_t v = a.value;
        const std::string n = std::to_string(v);
        const bool negative = v < 0;
        const std::string why = negative ? "the size is negative" : "not enough memory";
        const std::string writeOutside =
            negative ? kWriteOutsideBuffer
                     : "Could not grow the buffer to " + end_of(v, 4) + " bytes: not enough memory";
        for (const BufferKind kind : {buffer_grow, buffer_fixed, buffer_fast}) {
            cases.push_back({std::string("create, ") + a.what, small_buffer,
                             [=](Buffer) { return !buffer_create(v, kind, 1).valid(); },
                             "Could not create a buffer of " + n + " bytes: " + why});
        }
        cases.push_back({std::string("resize, ") + a.what, small_buffer,
                         only([=](Buffer b) { buffer_resize(b, v); }),
                         "Could not resize the buffer to " + n + " bytes: " + why});
        cases.push_back({std::string("poke, ") + a.what, small_buffer,
                         only([=](Buffer b) { buffer_poke(b, v, buffer_u32, 7); }), writeOutside});
        cases.push_back({std::string("copy into it at the offset, ") + a.what, small_buffer,
                         [=](Buffer b) { return copied(small_buffer(), 0, 4, b, v); }, writeOutside});
    }
    expect_refused(cases);
}

// Operations that clip a size or offset to the buffer (tested where they clip in buffer_test.cpp)
// refuse a negative one, which names no bytes at all.
TEST(BufferRefusals, NegativeSizesAndOffsetsOfOperationsThatClip) {
    const auto fixed_buffer = [] {
        const Buffer b = small_buffer();
        const Buffer fixed = buffer_create(12, buffer_fixed, 1);
        copied(b, 0, 12, fixed, 0);
        return fixed;
    };
    std::vector<Refusal> cases;
    for (const std::int64_t v : {std::int64_t{-1}, std::numeric_limits<std::int64_t>::min()}) {
        const std::string n = std::to_string(v);
        cases.push_back({"copy a size of " + n, small_buffer,
                         [=](Buffer b) { return copied(small_buffer(), 0, v, b, 0); },
                         "Could not copy " + n + " bytes between buffers: the size is negative"});
        cases.push_back({"copy from an offset of " + n, small_buffer,
                         [=](Buffer b) { return copied(small_buffer(), v, 4, b, 0); },
                         "Could not copy from offset " + n + " of the buffer: the offset is negative"});
        cases.push_back({"copy from itself at " + n, small_buffer,
                         only([=](Buffer b) { buffer_copy(b, v, 4, b, 0); }),
                         "Could not copy from offset " + n + " of the buffer: the offset is negative"});
        cases.push_back({"fill at an offset of " + n, small_buffer,
                         only([=](Buffer b) { buffer_fill(b, v, buffer_u8, 9, 4); }), kWriteOutsideBuffer});
        cases.push_back({"fill a size of " + n, small_buffer,
                         only([=](Buffer b) { buffer_fill(b, 0, buffer_u8, 9, v); }),
                         "Could not fill " + n + " bytes of the buffer: the size is negative"});
        cases.push_back({"poke a fixed buffer at " + n, fixed_buffer,
                         only([=](Buffer b) { buffer_poke(b, v, buffer_u8, 9); }), kWriteOutsideBuffer});
    }
    expect_refused(cases);
}

// Sound sizes where the memory cannot give them: the buffer's growth, a copy of bytes, a file loaded,
// a string read.
TEST(BufferRefusals, SoundSizesPastTheMemoryThatCanBeHad) {
    kaz_test::TempDirs dirs;
    const std::string large = dirs.working() + "large.bin";
    {
        std::ofstream(large, std::ios::binary) << "head";
        std::filesystem::resize_file(large, static_cast<std::uintmax_t>(kPastHeadroom));  // sparse
    }
    const std::string past = std::to_string(kPastHeadroom);
    const auto large_buffer = [] {
        const Buffer b = buffer_create(kPastHeadroom, buffer_grow, 1);
        buffer_fill(b, 0, buffer_u8, 1, kPastHeadroom);  // no NUL: a string read takes it all
        buffer_seek(b, buffer_seek_start, 3);
        return b;
    };
    // A buffer holding as much as it has room for: one byte more takes twice its storage.
    constexpr std::int64_t kFull = 48 << 20;
    const auto full_buffer = [] {
        const Buffer b = buffer_create(kFull, buffer_grow, 1);
        buffer_seek(b, buffer_seek_end, 0);
        return b;
    };
    const std::vector<Refusal> cases = {
        {"create", small_buffer, [](Buffer) { return !buffer_create(kPastHeadroom, buffer_grow, 1).valid(); },
         "Could not create a buffer of " + past + " bytes: not enough memory"},
        {"resize", small_buffer, only([](Buffer b) { buffer_resize(b, kPastHeadroom); }),
         "Could not resize the buffer to " + past + " bytes: not enough memory"},
        {"poke past the end", small_buffer,
         only([](Buffer b) { buffer_poke(b, kPastHeadroom, buffer_u8, 1); }),
         "Could not grow the buffer to " + std::to_string(kPastHeadroom + 1) + " bytes: not enough memory"},
        {"write a byte more", full_buffer, only([](Buffer b) { buffer_write(b, buffer_u8, 1); }),
         "Could not grow the buffer to " + std::to_string(kFull + 1) + " bytes: not enough memory"},
        {"write a string more", full_buffer,
         only([](Buffer b) { buffer_write_string(b, buffer_text, "ab"); }),
         "Could not grow the buffer to " + std::to_string(kFull + 2) + " bytes: not enough memory"},
        {"copy a large buffer into it", small_buffer,
         [](Buffer b) { return copied(buffer_create(kFull, buffer_fixed, 1), 0, kFull, b, kFull); },
         "Could not grow the buffer to " + std::to_string(2 * kFull) + " bytes: not enough memory"},
        {"create from the bytes of a large buffer", large_buffer,
         [](Buffer b) { return !buffer_create_from_bytes(buffer_read_bytes(b)).valid(); },
         "Could not create a buffer of " + past + " bytes: not enough memory"},
        {"load a large file", small_buffer, [=](Buffer) { return !buffer_load(large).valid(); },
         "Could not load " + large + " into a buffer: not enough memory for its " + past + " bytes"},
        {"read a large string", large_buffer, [](Buffer b) { return buffer_read_string(b).empty(); },
         "Could not read a string of " + std::to_string(kPastHeadroom - 3) +
             " bytes from the buffer: not enough memory"},
        {"read a large text", large_buffer,
         [](Buffer b) { return buffer_read_string(b, buffer_text).empty(); },
         "Could not read a string of " + std::to_string(kPastHeadroom - 3) +
             " bytes from the buffer: not enough memory"},
    };
    expect_refused(cases);
}

}  // namespace
