/*
 * Exercises the runtime's byte buffers through handles: typed reads and writes, seeks, copies,
 * growth, file saves and loads, release of the bytes and the change count. Most tests create a
 * buffer, act on it, then compare its contents, size or position with values worked out by hand.
 * Where a call is meant to fail, a LogCapture set up beforehand counts the error reports. Tests
 * that touch the disk first make a TempDirs, and relative paths such as "file.bin" are then looked
 * up in its working folder. Handles are plain values, so each test deletes or releases the buffers
 * it made.
 */
#include <kaz/runtime/buffer.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <vector>

#include <kaz/runtime/files.h>
#include <kaz/runtime/report.h>
#include "tests/support/child_process.h"
#include "tests/support/disk_files.h"
#include "tests/support/temp_dirs.h"

namespace {

using namespace rt;
namespace fs = std::filesystem;

using kaz_test::file_contents;
using kaz_test::folder_names;

// The comparison yields 0 or 1, which is added to the count. Matching the beginning is enough for
// save failures, whose message goes on after the path with a reason that differs from case to
// case.
int reports_beginning(const LogCapture& log, const std::string& start) {
    int n = 0;
    for (const LogEntry& e : log.entries()) n += e.kind == LogKind::error && e.text.starts_with(start);
    return n;
}

TEST(Buffer, WritesAndReadsEveryTypeLittleEndian) {
    // Starting at one byte makes nearly every write below pass the end, so the growth of a grow
    // buffer is tested along with the encoding.
    Buffer b = buffer_create(1, buffer_grow, 1);
    buffer_write(b, buffer_u8, 200);
    buffer_write(b, buffer_bool, 7);
    buffer_write(b, buffer_u16, 0x1234);
    // Above 2147483647, the largest signed 32-bit value, so a read through a signed type would
    // come back negative.
    buffer_write(b, buffer_u32, 4000000000.0);
    buffer_write(b, buffer_f32, 0.1);
    buffer_write_string(b, buffer_string, "abc");
    // The last 4 is the string: three letters and the NUL that buffer_string writes after them.
    // Without that NUL the string read below would run to the end of the buffer.
    EXPECT_EQ(buffer_get_size(b), 1 + 1 + 2 + 4 + 4 + 4);
    EXPECT_EQ(buffer_peek(b, 2, buffer_u8), 0x34);  // low byte first
    buffer_seek(b, buffer_seek_start, 0);
    EXPECT_EQ(buffer_read(b, buffer_u8), 200);
    EXPECT_EQ(buffer_read(b, buffer_bool), 7);  // not reduced to 0 or 1
    EXPECT_EQ(buffer_read(b, buffer_u16), 0x1234);
    EXPECT_EQ(buffer_read(b, buffer_u32), 4000000000.0);
    // 0.1 has no exact float form, so the read gives the float nearest to it widened to double,
    // which differs from the double 0.1.
    EXPECT_EQ(buffer_read(b, buffer_f32), static_cast<double>(0.1f));
    EXPECT_EQ(buffer_read_string(b), "abc");
    EXPECT_EQ(buffer_tell(b), buffer_get_size(b));
    buffer_delete(b);
}

TEST(Buffer, ReadsPastTheEndGiveZeroAndReportEachTime) {
    LogCapture log;
    Buffer b = buffer_create(3, buffer_fixed, 1);
    // 513 is 0x0201, stored as the bytes 1 and 2. A poke leaves the position at 0, so the read
    // that follows starts on these bytes.
    buffer_poke(b, 0, buffer_u16, 513);
    EXPECT_EQ(buffer_read(b, buffer_u16), 513);
    EXPECT_EQ(buffer_read(b, buffer_u32), 0);  // 1 byte left
    EXPECT_EQ(buffer_read(b, buffer_u8), 0);   // the failed read did not move
    EXPECT_EQ(buffer_read(b, buffer_u8), 0);
    EXPECT_EQ(buffer_peek(b, -1, buffer_u8), 0);
    EXPECT_EQ(buffer_peek(b, 2, buffer_u16), 0);
    EXPECT_EQ(buffer_read_string(b), "");
    // The five are the u32 read with one byte left, the second u8 read (at offset 3), both peeks
    // and the string read at the end. The first u8 read is not among them: it takes the last byte,
    // which really holds 0.
    EXPECT_EQ(log.count(LogKind::error, kReadOutsideBuffer), 5);
    buffer_delete(b);
    EXPECT_EQ(buffer_read(b, buffer_u8), 0);  // a deleted handle names nothing
}

TEST(Buffer, StringWithoutNulStopsAtTheEnd) {
    LogCapture log;
    const std::uint8_t bytes[] = {'h', 'i', 0, 'x', 'y'};
    Buffer b = buffer_create_from_bytes(bytes);
    EXPECT_EQ(buffer_read_string(b), "hi");
    EXPECT_EQ(buffer_read_string(b), "xy");
    EXPECT_EQ(buffer_tell(b), 5);
    // Only the second string counts: "hi" ends at its NUL, while "xy" meets the end of the buffer
    // first. The text gathered up to there is still returned.
    EXPECT_EQ(log.count(LogKind::error, kReadOutsideBuffer), 1);
    buffer_delete(b);
}

TEST(Buffer, SeeksClampToTheBuffer) {
    Buffer b = buffer_create(10, buffer_fixed, 1);
    buffer_seek(b, buffer_seek_start, 25);
    EXPECT_EQ(buffer_tell(b), 10);
    // Shows that the clamped position is what is kept: 10 - 4 gives 6, whereas a remembered 25
    // would give 21 and clamp to 10 again.
    buffer_seek(b, buffer_seek_relative, -4);
    EXPECT_EQ(buffer_tell(b), 6);
    buffer_seek(b, buffer_seek_relative, -100);
    EXPECT_EQ(buffer_tell(b), 0);
    buffer_seek(b, buffer_seek_start, -3);
    EXPECT_EQ(buffer_tell(b), 0);
    buffer_delete(b);
}

TEST(Buffer, FixedBuffersDoNotGrowOnWrite) {
    LogCapture log;
    Buffer b = buffer_create(2, buffer_fixed, 1);
    // From offset 1 a u32 needs bytes 1 to 4 and the buffer ends after byte 1, so the write is
    // refused and reported instead of enlarging the buffer.
    buffer_seek(b, buffer_seek_start, 1);
    buffer_write(b, buffer_u32, 1);
    EXPECT_EQ(buffer_get_size(b), 2);
    EXPECT_EQ(log.count(LogKind::error, kWriteOutsideBuffer), 1);
    buffer_delete(b);
}

TEST(Buffer, CopyResizeAndFill) {
    Buffer src = buffer_create(4, buffer_fixed, 1);
    // The source holds 1, 2, 3, 4, so each byte's value is its offset plus one and a copy from the
    // wrong place shows at once.
    for (int i = 0; i < 4; ++i) buffer_poke(src, i, buffer_u8, i + 1);
    Buffer grow = buffer_create(1, buffer_grow, 1);
    buffer_copy(src, 1, 100, grow, 2);  // clipped to the 3 bytes the source has
    // Three bytes landing at offset 2 make the size 5. They are the source's 2, 3 and 4, found at
    // offsets 2 to 4.
    EXPECT_EQ(buffer_get_size(grow), 5);
    EXPECT_EQ(buffer_peek(grow, 2, buffer_u8), 2);
    EXPECT_EQ(buffer_peek(grow, 4, buffer_u8), 4);
    Buffer fixed = buffer_create(2, buffer_fixed, 1);
    // A fixed target clips the copy at its own end: of four bytes, just the first fits at offset
    // 1.
    buffer_copy(src, 0, 4, fixed, 1);
    EXPECT_EQ(buffer_get_size(fixed), 2);
    EXPECT_EQ(buffer_peek(fixed, 1, buffer_u8), 1);
    // An explicit resize works on a fixed buffer too; what it refuses is growth caused by a write
    // or a copy. The added bytes read 0.
    buffer_resize(fixed, 6);
    EXPECT_EQ(buffer_peek(fixed, 5, buffer_u8), 0);
    // The last argument is a length in bytes, not a number of values: 6 bytes take three u16
    // values, at offsets 0, 2 and 4.
    buffer_fill(fixed, 0, buffer_u16, 0xABCD, 6);
    EXPECT_EQ(buffer_peek(fixed, 4, buffer_u16), 0xABCD);
    for (Buffer b : {src, grow, fixed}) buffer_delete(b);
}

TEST(Buffer, SaveAndLoadRoundTrip) {
    kaz_test::TempDirs dirs;
    // Taken before any buffer is made and compared at the end, so a failed load that left a buffer
    // behind would show.
    const int live = buffer_live_count();
    Buffer b = buffer_create(0, buffer_grow, 1);
    buffer_write_string(b, buffer_string, "BelunsModelFormat 4.0");
    // Backslashes count as separators here. The folder "sub" does not exist, so the first path may
    // be refused; the second save then runs. Either way the file must end up as "file.bin", which
    // is what the load below opens.
    ASSERT_TRUE(buffer_save(b, "sub\\..\\file.bin") || buffer_save(b, "file.bin"));
    Buffer loaded = buffer_load("file.bin");
    ASSERT_TRUE(loaded.valid());
    EXPECT_EQ(buffer_read_string(loaded), "BelunsModelFormat 4.0");
    EXPECT_FALSE(buffer_load("missing.bin").valid());
    // A folder is not loadable either, even though the path exists.
    EXPECT_FALSE(buffer_load(dirs.working()).valid());
    buffer_delete(b);
    buffer_delete(loaded);
    EXPECT_EQ(buffer_live_count(), live);
}

// Offsets are 64-bit: one past 4 GiB must not wrap onto a small one (2^32 + 1 would be offset 1 in
// 32 bits). Sizes past 2 GiB are shown by the model reader's tests, which load such a file.
TEST(Buffer, OffsetsPast4GiBAreNotWrappedOntoSmallOnes) {
    LogCapture log;
    // 4294967297, whose low 32 bits are 1. An offset cut to 32 bits would land on the second byte,
    // so the peek would give 2 and the poke would replace that byte with 99.
    const std::int64_t wraps = (std::int64_t{1} << 32) + 1;
    const std::uint8_t bytes[] = {1, 2, 3, 4};
    Buffer b = buffer_create_from_bytes(bytes, buffer_fixed);
    EXPECT_EQ(buffer_peek(b, wraps, buffer_u8), 0);
    buffer_poke(b, wraps, buffer_u8, 99);
    buffer_fill(b, wraps, buffer_u8, 99, 1);
    // One read report for the peek, and one write report for the poke and the fill together.
    EXPECT_EQ(log.count(LogKind::error, kReadOutsideBuffer), 1);
    EXPECT_EQ(log.count(LogKind::error, kWriteOutsideBuffer), 1);
    Buffer copy = buffer_create(0, buffer_grow, 1);
    // The source range starts past the end, so nothing is copied and the grow buffer stays empty.
    buffer_copy(b, wraps, 1, copy, 0);
    EXPECT_EQ(buffer_get_size(copy), 0);
    // These two copies aim at the far offset as target, first from an empty source and then from
    // the buffer itself. The target is fixed, so it must neither grow nor take a byte at offset 1.
    buffer_copy(copy, 0, 1, b, wraps);
    buffer_copy(b, 0, 1, b, wraps);
    buffer_seek(b, buffer_seek_start, wraps);
    EXPECT_EQ(buffer_tell(b), 4);
    buffer_seek(b, buffer_seek_start, 1);
    // Adding the largest 64-bit value to position 1 would overflow a signed integer, so the clamp
    // has to be decided without computing that sum.
    buffer_seek(b, buffer_seek_relative, std::numeric_limits<std::int64_t>::max());  // no overflow
    EXPECT_EQ(buffer_tell(b), 4);
    buffer_seek(b, buffer_seek_end, std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(buffer_tell(b), 0);
    // The bytes 1, 2, 3, 4 read as one little-endian u32. A single stray write at any offset would
    // change this value.
    EXPECT_EQ(buffer_read(b, buffer_u32), 0x04030201);  // nothing above was written
    for (Buffer x : {b, copy}) buffer_delete(x);
}

// A failed save says so, reports it once with the runtime's message, and leaves the target and its
// folder as they were.
TEST(BufferSave, FailuresReportAndLeaveTheTargetAsItWas) {
    kaz_test::TempDirs dirs;
    fs::create_directory(dirs.working() + "folder");
    const std::string data = "the new contents";
    // Made once and used for every case: a failed save leaves the buffer usable for the next
    // attempt.
    const Buffer b =
        buffer_create_from_bytes({reinterpret_cast<const std::uint8_t*>(data.data()), data.size()});
    struct Case {
        const char* what;
        std::string path;
    };
    const Case cases[] = {
        {"a missing folder", dirs.working() + "missing/file.bin"},
        {"a folder in the way", dirs.working() + "folder"},
        {"a device, which is never replaced", "/dev/full"},
        {"a folder that takes no new files, even from root", "/proc/kaz-file.bin"},
    };
    for (const Case& c : cases) {
        // A fresh capture in each round keeps the count of one report tied to this case alone.
        LogCapture log;
        std::error_code ec;
        // With an error code, status does not throw on a missing path but gives the type
        // not_found. Comparing the types before and after therefore covers both "still a folder or
        // device" and "still not there".
        const fs::file_type before = fs::status(c.path, ec).type();
        EXPECT_FALSE(buffer_save(b, c.path)) << c.what;
        EXPECT_EQ(reports_beginning(log, "Could not save the buffer to " + c.path + ": "), 1) << c.what;
        EXPECT_EQ(fs::status(c.path, ec).type(), before) << c.what;
    }
    LogCapture log;
    EXPECT_FALSE(buffer_save(Buffer{}, "none.bin"));
    // With no buffer there is no system error to add, so the whole message is known and can be
    // matched in full.
    EXPECT_EQ(log.count(LogKind::error, "Could not save the buffer to none.bin: the buffer does not exist"),
              1);
    EXPECT_EQ(folder_names(dirs.working()), (std::vector<std::string>{"folder"}));  // no temporary left
    buffer_delete(b);
}

// The disk fills up (the child may write only so many bytes), or the writer is killed in the middle:
// the old file stays whole.
TEST(BufferSave, AFullDiskOrAKillInMidWriteLeavesTheOldFile) {
    using kaz_test::AtFileLimit;
    kaz_test::TempDirs dirs;
    const std::string path = dirs.working() + "model.kaz";
    struct Case {
        const char* what;
        std::int64_t size;
        std::uint64_t limit;
        AtFileLimit at;
    };
    // In each case the size is above the limit, so the write is bound to stop partway. What
    // differs is whether the write call returns an error or the process dies.
    const Case cases[] = {
        {"a small file on a full disk", 100, 10, AtFileLimit::writeFails},
        {"a large file that fills the disk", 1 << 20, 4096, AtFileLimit::writeFails},
        {"a kill in mid-write", 1 << 20, 4096, AtFileLimit::processKilled},
    };
    for (const Case& c : cases) {
        // Written anew for each case, so a file damaged by one case cannot affect the next. The
        // temporary stream closes at the end of the statement, before the child starts.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << "the old file";
        const Buffer b = buffer_create(c.size, buffer_fixed, 1);
        buffer_fill(b, 0, buffer_u8, 0xAB, c.size);
        // The size limit and its signal act on a whole process, so the save runs in a child and
        // the test itself survives. Log entries captured there stay there, so the outcome comes
        // back in the exit code.
        const kaz_test::ChildEnd end = kaz_test::run_in_child([&] {
            LogCapture log;
            kaz_test::limit_file_size(c.limit, c.at);
            const bool saved = buffer_save(b, path);
            const bool reported = reports_beginning(log, "Could not save the buffer to " + path + ": ") == 1;
            // Bit 0 is set if the save claimed success, bit 1 if the report was missing. So 0 is
            // the wanted result, and 3 would mean both went wrong.
            return (saved ? 1 : 0) | (reported ? 0 : 2);
        });
        if (c.at == AtFileLimit::writeFails) {
            EXPECT_EQ(end.exitCode, 0) << c.what << " (1: claimed success, 2: not reported)";
        } else {
            // SIGXFSZ is what the system sends to a process that writes past its file size limit;
            // left at its default action it ends the process.
            EXPECT_EQ(end.signal, SIGXFSZ) << c.what;
        }
        EXPECT_EQ(file_contents(path), "the old file") << c.what;
        buffer_delete(b);
    }
    // Only the killed writer left its temporary file behind, hidden beside the target.
    const auto names = folder_names(dirs.working());
    // All three cases share this folder, so two names also prove that the two failed writes
    // removed their temporaries. The hidden name is expected first, as "." sorts before "m".
    ASSERT_EQ(names.size(), 2u);
    EXPECT_TRUE(names[0].starts_with(".model.kaz.") && names[0].ends_with(".tmp")) << names[0];
    EXPECT_EQ(names[1], "model.kaz");
}

// The bytes a stream gives, one at a time: what a whole-file load must give too.
std::vector<std::uint8_t> streamed_bytes(const std::string& path) {
    // istreambuf_iterator hands over raw characters, whitespace included, and runs until the
    // stream ends without asking for the file's size, so it suits /proc files too.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Buffer, LoadGivesEveryByteOfTheFile) {
    kaz_test::TempDirs dirs;
    // A fixed seed, so a failure comes back with the same bytes on the next run.
    std::mt19937 g(11);
    // Around the sizes where reads and growth change step, and a file of unknown size (a /proc file
    // says 0 and holds more).
    std::vector<std::string> paths;
    // One below, at and, for 65536, one above a power of two; then 3 MiB for many steps. Size 0
    // checks that an empty file still gives a valid buffer.
    for (const std::size_t size : {0, 1, 4095, 4096, 65535, 65536, 65537, 3 << 20}) {
        std::vector<char> bytes(size);
        for (char& b : bytes) b = static_cast<char>(g());
        paths.push_back(dirs.working() + "f" + std::to_string(size) + ".bin");
        std::ofstream(paths.back(), std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(size));
    }
    paths.push_back("/proc/self/cmdline");
    for (const std::string& path : paths) {
        const Buffer loaded = buffer_load(path);
        ASSERT_TRUE(loaded.valid()) << path;
        const auto bytes = buffer_bytes(loaded);
        EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), streamed_bytes(path)) << path;
        // The position starts at 0 after a load, however the bytes were brought in.
        EXPECT_EQ(buffer_tell(loaded), 0) << path;
        buffer_delete(loaded);
    }
}

// A loaded buffer is a grow buffer; what it grows by reads 0, however it grows.
TEST(Buffer, GrowingALoadedBufferGivesZeros) {
    kaz_test::TempDirs dirs;
    // Filled with ones, so bytes of the file that strayed into the grown part would not pass for
    // zeros.
    std::ofstream(dirs.working() + "ones.bin", std::ios::binary) << std::string(100, '\x01');
    // Checks from up to but not including to.
    const auto all_zero = [](Buffer b, int from, int to) {
        for (int i = from; i < to; ++i)
            if (buffer_peek(b, i, buffer_u8) != 0) return false;
        return true;
    };
    Buffer b = buffer_load("ones.bin");
    buffer_resize(b, 5000);
    EXPECT_TRUE(all_zero(b, 100, 5000));
    // Poking offset 9000 makes the size 9001, which leaves a gap from 5000 to 8999 that nobody
    // wrote.
    buffer_poke(b, 9000, buffer_u8, 1);
    EXPECT_TRUE(all_zero(b, 5000, 9000));
    Buffer source = buffer_load("ones.bin");
    // The same by copying: 100 bytes at 20000 make the size 20100, with a gap from 9001 to 19999.
    buffer_copy(source, 0, 100, b, 20000);
    EXPECT_TRUE(all_zero(b, 9001, 20000));
    EXPECT_EQ(buffer_get_size(b), 20100);
    // One more byte at the end makes the size 20101, and the fill then sets everything up to there
    // to 1. The last resize has to add zeros after a buffer with no zero left in it.
    buffer_seek(b, buffer_seek_end, 0);
    buffer_write(b, buffer_u8, 1);
    buffer_fill(b, 0, buffer_u8, 1, 20101);
    buffer_resize(b, 30000);
    EXPECT_TRUE(all_zero(b, 20101, 30000));
    buffer_delete(b);
    buffer_delete(source);
}

// Released bytes stay where they were, whole, for as long as their owner lives; the buffer is gone.
TEST(Buffer, ReleasedBytesOutliveTheirBuffer) {
    const int live = buffer_live_count();
    std::vector<std::uint8_t> raw(100000);
    // The cast keeps the low 8 bits: i = 37 gives 259, stored as 3. As 7 is odd, the values repeat
    // only after 256 bytes, so shifted contents would be noticed.
    for (std::size_t i = 0; i < raw.size(); ++i) raw[i] = static_cast<std::uint8_t>(i * 7);
    const Buffer b = buffer_create_from_bytes(raw);
    // Taken before the release, since the handle gives no bytes afterwards. The equal address
    // below shows that ownership passed on without a copy.
    const std::uint8_t* where = buffer_bytes(b).data();
    const std::shared_ptr<const std::uint8_t> bytes = buffer_release_bytes(b);
    EXPECT_FALSE(buffer_exists(b));
    // The release has already removed the buffer, so no delete follows.
    EXPECT_EQ(buffer_live_count(), live);
    EXPECT_EQ(bytes.get(), where);
    EXPECT_TRUE(std::equal(raw.begin(), raw.end(), bytes.get()));
    // A second release, like one of an empty handle, gives a null pointer.
    EXPECT_EQ(buffer_release_bytes(b), nullptr);
    EXPECT_EQ(buffer_release_bytes(Buffer{}), nullptr);
}

// What is worked out from a buffer's bytes is kept while its change count stays: every operation
// that may write its bytes or size must raise the count, and reading, moving the position or saving
// must leave it, or kept results would be thrown away on every read.
TEST(Buffer, ChangeCountRisesWithEveryWriteAndOnlyThen) {
    kaz_test::TempDirs dirs;
    struct Case {
        const char* what;
        bool changes;
        std::function<void(Buffer, Buffer)> operation;  // on the buffer watched, with another
    };
    const Case cases[] = {
        {"write", true, [](Buffer b, Buffer) { buffer_write(b, buffer_u16, 7); }},
        {"write_string", true, [](Buffer b, Buffer) { buffer_write_string(b, buffer_string, "ab"); }},
        {"write_string as text", true, [](Buffer b, Buffer) { buffer_write_string(b, buffer_text, "ab"); }},
        {"poke", true, [](Buffer b, Buffer) { buffer_poke(b, 3, buffer_f32, 1.5); }},
        {"poke past the end of a grow buffer", true,
         [](Buffer b, Buffer) { buffer_poke(b, 40, buffer_u8, 1); }},
        {"fill", true, [](Buffer b, Buffer) { buffer_fill(b, 0, buffer_u8, 9, 4); }},
        {"copy into it", true, [](Buffer b, Buffer other) { buffer_copy(other, 0, 4, b, 2); }},
        {"copy into it from itself", true, [](Buffer b, Buffer) { buffer_copy(b, 0, 4, b, 4); }},
        {"resize larger", true, [](Buffer b, Buffer) { buffer_resize(b, 32); }},
        {"resize smaller", true, [](Buffer b, Buffer) { buffer_resize(b, 2); }},
        {"the writable span taken", true, [](Buffer b, Buffer) { (void)buffer_bytes(b); }},
        {"read", false, [](Buffer b, Buffer) { (void)buffer_read(b, buffer_u32); }},
        {"read_string", false, [](Buffer b, Buffer) { (void)buffer_read_string(b); }},
        {"peek", false, [](Buffer b, Buffer) { (void)buffer_peek(b, 1, buffer_u16); }},
        {"seek", false, [](Buffer b, Buffer) { buffer_seek(b, buffer_seek_end, -2); }},
        {"tell", false, [](Buffer b, Buffer) { (void)buffer_tell(b); }},
        {"get_size", false, [](Buffer b, Buffer) { (void)buffer_get_size(b); }},
        {"exists", false, [](Buffer b, Buffer) { (void)buffer_exists(b); }},
        {"read_bytes", false, [](Buffer b, Buffer) { (void)buffer_read_bytes(b); }},
        {"contents", false, [](Buffer b, Buffer) { (void)buffer_contents(b); }},
        {"change count", false, [](Buffer b, Buffer) { (void)buffer_changes(b); }},
        {"save", false, [](Buffer b, Buffer) { EXPECT_TRUE(buffer_save(b, "saved.bin")); }},
        {"the source of a copy", false, [](Buffer b, Buffer other) { buffer_copy(b, 0, 4, other, 0); }},
    };
    // Twelve bytes, enough for the offsets the cases use inside the buffer. The 0 at offset 7
    // gives the read_string case a string that ends within it.
    const std::uint8_t bytes[] = {1, 2, 3, 4, 5, 6, 7, 0, 9, 10, 11, 12};
    for (const Case& c : cases) {
        // A new pair for each case, so the count before the operation owes nothing to earlier
        // cases.
        const Buffer b = buffer_create_from_bytes(bytes), other = buffer_create_from_bytes(bytes);
        const std::uint64_t before = buffer_changes(b), otherBefore = buffer_changes(other);
        EXPECT_NE(before, 0u) << c.what << ": a buffer's count is never that of no buffer";
        c.operation(b, other);
        if (c.changes) {
            // Asks for a higher count, not for exactly one more: an operation may raise it by
            // several.
            EXPECT_GT(buffer_changes(b), before) << c.what;
        } else {
            EXPECT_EQ(buffer_changes(b), before) << c.what;
        }
        // The count and the bytes from one call must agree with the separate calls.
        // buffer_read_bytes is used for the comparison because taking the writable span with
        // buffer_bytes would itself raise the count.
        const BufferContents contents = buffer_contents(b);
        EXPECT_EQ(contents.changes, buffer_changes(b)) << c.what;
        EXPECT_EQ(contents.bytes.data(), buffer_read_bytes(b).data()) << c.what;
        EXPECT_EQ(contents.bytes.size(), static_cast<std::size_t>(buffer_get_size(b))) << c.what;
        // Limited to cases that change b, since in "the source of a copy" the other buffer is the
        // one written and its count may rise.
        if (c.changes) {
            EXPECT_EQ(buffer_changes(other), otherBefore) << c.what << ": the other buffer";
        }
        buffer_delete(b);
        buffer_delete(other);
    }
}

TEST(Buffer, NoBufferHasNoChangeCount) {
    const std::uint8_t bytes[] = {1, 2, 3};
    const Buffer deleted = buffer_create_from_bytes(bytes), released = buffer_create_from_bytes(bytes);
    buffer_delete(deleted);
    // Holding the pointer keeps the released memory alive, so the empty results below come from
    // the handle having lost its buffer, not from the memory being gone.
    const std::shared_ptr<const std::uint8_t> kept = buffer_release_bytes(released);
    for (const Buffer b : {Buffer{}, deleted, released}) {
        EXPECT_EQ(buffer_changes(b), 0u) << b.id;
        const BufferContents contents = buffer_contents(b);
        EXPECT_EQ(contents.changes, 0u) << b.id;
        EXPECT_TRUE(contents.bytes.empty()) << b.id;
        EXPECT_TRUE(buffer_read_bytes(b).empty()) << b.id;
    }
}

}  // namespace
