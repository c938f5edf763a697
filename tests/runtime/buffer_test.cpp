#include "runtime/buffer.h"

#include <gtest/gtest.h>

#include "runtime/report.h"
#include "tests/support/temp_dirs.h"

namespace {

using namespace rt;

TEST(Buffer, WritesAndReadsEveryTypeLittleEndian) {
    Buffer b = buffer_create(1, buffer_grow, 1);
    buffer_write(b, buffer_u8, 200);
    buffer_write(b, buffer_bool, 7);
    buffer_write(b, buffer_u16, 0x1234);
    buffer_write(b, buffer_u32, 4000000000.0);
    buffer_write(b, buffer_f32, 0.1);
    buffer_write_string(b, buffer_string, "abc");
    EXPECT_EQ(buffer_get_size(b), 1 + 1 + 2 + 4 + 4 + 4);
    EXPECT_EQ(buffer_peek(b, 2, buffer_u8), 0x34);  // low byte first
    buffer_seek(b, buffer_seek_start, 0);
    EXPECT_EQ(buffer_read(b, buffer_u8), 200);
    EXPECT_EQ(buffer_read(b, buffer_bool), 7);  // not reduced to 0 or 1
    EXPECT_EQ(buffer_read(b, buffer_u16), 0x1234);
    EXPECT_EQ(buffer_read(b, buffer_u32), 4000000000.0);
    EXPECT_EQ(buffer_read(b, buffer_f32), static_cast<double>(0.1f));
    EXPECT_EQ(buffer_read_string(b), "abc");
    EXPECT_EQ(buffer_tell(b), buffer_get_size(b));
    buffer_delete(b);
}

TEST(Buffer, ReadsPastTheEndGiveZeroAndReportEachTime) {
    LogCapture log;
    Buffer b = buffer_create(3, buffer_fixed, 1);
    buffer_poke(b, 0, buffer_u16, 513);
    EXPECT_EQ(buffer_read(b, buffer_u16), 513);
    EXPECT_EQ(buffer_read(b, buffer_u32), 0);  // 1 byte left
    EXPECT_EQ(buffer_read(b, buffer_u8), 0);   // the failed read did not move
    EXPECT_EQ(buffer_read(b, buffer_u8), 0);
    EXPECT_EQ(buffer_peek(b, -1, buffer_u8), 0);
    EXPECT_EQ(buffer_peek(b, 2, buffer_u16), 0);
    EXPECT_EQ(buffer_read_string(b), "");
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
    EXPECT_EQ(log.count(LogKind::error, kReadOutsideBuffer), 1);
    buffer_delete(b);
}

TEST(Buffer, SeeksClampToTheBuffer) {
    Buffer b = buffer_create(10, buffer_fixed, 1);
    buffer_seek(b, buffer_seek_start, 25);
    EXPECT_EQ(buffer_tell(b), 10);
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
    buffer_seek(b, buffer_seek_start, 1);
    buffer_write(b, buffer_u32, 1);
    EXPECT_EQ(buffer_get_size(b), 2);
    EXPECT_EQ(log.count(LogKind::error, kWriteOutsideBuffer), 1);
    buffer_delete(b);
}

TEST(Buffer, CopyResizeAndFill) {
    Buffer src = buffer_create(4, buffer_fixed, 1);
    for (int i = 0; i < 4; ++i) buffer_poke(src, i, buffer_u8, i + 1);
    Buffer grow = buffer_create(1, buffer_grow, 1);
    buffer_copy(src, 1, 100, grow, 2);  // clipped to the 3 bytes the source has
    EXPECT_EQ(buffer_get_size(grow), 5);
    EXPECT_EQ(buffer_peek(grow, 2, buffer_u8), 2);
    EXPECT_EQ(buffer_peek(grow, 4, buffer_u8), 4);
    Buffer fixed = buffer_create(2, buffer_fixed, 1);
    buffer_copy(src, 0, 4, fixed, 1);
    EXPECT_EQ(buffer_get_size(fixed), 2);
    EXPECT_EQ(buffer_peek(fixed, 1, buffer_u8), 1);
    buffer_resize(fixed, 6);
    EXPECT_EQ(buffer_peek(fixed, 5, buffer_u8), 0);
    buffer_fill(fixed, 0, buffer_u16, 0xABCD, 6);
    EXPECT_EQ(buffer_peek(fixed, 4, buffer_u16), 0xABCD);
    for (Buffer b : {src, grow, fixed}) buffer_delete(b);
}

TEST(Buffer, SaveAndLoadRoundTrip) {
    kaz_test::TempDirs dirs;
    const int live = buffer_live_count();
    Buffer b = buffer_create(0, buffer_grow, 1);
    buffer_write_string(b, buffer_string, "BelunsModelFormat 4.0");
    ASSERT_TRUE(buffer_save(b, "sub\\..\\file.bin") || buffer_save(b, "file.bin"));
    Buffer loaded = buffer_load("file.bin");
    ASSERT_TRUE(loaded.valid());
    EXPECT_EQ(buffer_read_string(loaded), "BelunsModelFormat 4.0");
    EXPECT_FALSE(buffer_load("missing.bin").valid());
    EXPECT_FALSE(buffer_load(dirs.working()).valid());
    buffer_delete(b);
    buffer_delete(loaded);
    EXPECT_EQ(buffer_live_count(), live);
}

}  // namespace
