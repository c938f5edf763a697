// Byte buffers on several threads at once, as kaz/runtime/buffer.h allows: each thread makes, uses
// and deletes buffers of its own while the others do the same, and uses one buffer that another
// thread made and handed to it. Every buffer holds exactly what its thread put in it, and none is
// left over. What the threads do with their buffers is a table of cases; scripts/sanitize runs them
// under ThreadSanitizer as well.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include <kaz/runtime/buffer.h>
#include <kaz/runtime/report.h>
#include "tests/support/temp_dirs.h"

namespace kaz_test {
namespace {

constexpr int kThreads = 6;
// Enough buffers in all that their ids run far past the first thousands.
constexpr int kRounds = 4000;

// One round of a thread's work with a fresh buffer of its own and the one handed to it; false when a
// buffer does not hold what was put in it.
using Round = bool (*)(int thread, int round, rt::Buffer handed);

// The handed buffer first holds the thread's number; each round checks it and moves its position.
bool handed_intact(int thread, rt::Buffer handed) {
    const bool intact = rt::buffer_peek(handed, 0, rt::buffer_u32) == thread;
    rt::buffer_seek(handed, rt::buffer_seek_relative, 1);
    return intact;
}

bool written_read_and_resized(int thread, int round, rt::Buffer handed) {
    const rt::Buffer b = rt::buffer_create(8, rt::buffer_grow, 1);
    const std::uint64_t made = rt::buffer_changes(b);
    for (int k = 0; k < 6; ++k) rt::buffer_write(b, rt::buffer_u32, thread * 100000 + round + k);
    rt::buffer_resize(b, 40);
    rt::buffer_seek(b, rt::buffer_seek_start, 4);
    bool ok = rt::buffer_get_size(b) == 40 && rt::buffer_changes(b) > made;
    for (int k = 1; k < 6; ++k) ok = ok && rt::buffer_read(b, rt::buffer_u32) == thread * 100000 + round + k;
    ok = ok && rt::buffer_tell(b) == 24 && rt::buffer_peek(b, 0, rt::buffer_u32) == thread * 100000 + round;
    rt::buffer_delete(b);
    return ok && !rt::buffer_exists(b) && handed_intact(thread, handed);
}

bool copied_between_buffers(int thread, int round, rt::Buffer handed) {
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(thread), static_cast<std::uint8_t>(round), 7, 9};
    const rt::Buffer from = rt::buffer_create_from_bytes(bytes, rt::buffer_fixed);
    const rt::Buffer to = rt::buffer_create(2, rt::buffer_grow, 1);
    rt::buffer_copy(from, 1, 3, to, 1);
    const std::span<const std::uint8_t> copied = rt::buffer_read_bytes(to);
    const bool ok = copied.size() == 4 && copied[0] == 0 && copied[1] == bytes[1] && copied[3] == 9;
    rt::buffer_delete(from);
    rt::buffer_delete(to);
    return ok && handed_intact(thread, handed);
}

bool loaded_and_released(int thread, int round, rt::Buffer handed) {
    const rt::Buffer b = rt::buffer_load("Bytes" + std::to_string((thread + round) % kThreads) + ".bin");
    const rt::BufferContents contents = rt::buffer_contents(b);
    const bool read = contents.bytes.size() == 64 && contents.bytes[63] == (thread + round) % kThreads;
    const std::shared_ptr<const std::uint8_t> kept = rt::buffer_release_bytes(b);
    return read && kept && kept.get()[63] == (thread + round) % kThreads && !rt::buffer_exists(b) &&
           handed_intact(thread, handed);
}

struct Case {
    const char* name;
    Round round;
};

const Case kCases[] = {
    {"WrittenReadAndResized", written_read_and_resized},
    {"CopiedBetweenBuffers", copied_between_buffers},
    {"LoadedAndReleased", loaded_and_released},
};

class BufferTableTest : public ::testing::TestWithParam<Case> {
  protected:
    TempDirs dirs;
};

TEST_P(BufferTableTest, EachThreadsBuffersHoldWhatItPutThere) {
    // The files loaded: 64 bytes, the last of which is the file's number.
    for (int k = 0; k < kThreads; ++k) {
        const rt::Buffer file = rt::buffer_create(64, rt::buffer_fixed, 1);
        rt::buffer_poke(file, 63, rt::buffer_u8, k);
        ASSERT_TRUE(rt::buffer_save(file, "Bytes" + std::to_string(k) + ".bin"));
        rt::buffer_delete(file);
    }
    const Round work = GetParam().round;
    const int before = rt::buffer_live_count();
    std::vector<rt::Buffer> handed;
    for (int n = 0; n < kThreads; ++n) {
        handed.push_back(rt::buffer_create(4 * kRounds + 4, rt::buffer_fixed, 1));
        rt::buffer_poke(handed.back(), 0, rt::buffer_u32, n);
    }
    std::vector<int> wrong(kThreads, 0);
    std::vector<std::thread> threads;
    for (int n = 0; n < kThreads; ++n) {
        threads.emplace_back([&, n] {
            for (int round = 0; round < kRounds; ++round)
                wrong[static_cast<std::size_t>(n)] += !work(n, round, handed[static_cast<std::size_t>(n)]);
        });
    }
    for (std::thread& t : threads) t.join();
    for (int n = 0; n < kThreads; ++n) {
        EXPECT_EQ(wrong[static_cast<std::size_t>(n)], 0) << "thread " << n;
        EXPECT_EQ(rt::buffer_tell(handed[static_cast<std::size_t>(n)]), kRounds) << "thread " << n;
        rt::buffer_delete(handed[static_cast<std::size_t>(n)]);
    }
    EXPECT_EQ(rt::buffer_live_count(), before);
}

INSTANTIATE_TEST_SUITE_P(EveryThread, BufferTableTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace kaz_test
