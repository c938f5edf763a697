// The log takes entries from several threads at once (kaz/runtime/report.h): a capture on the thread
// that made it collects every entry of every thread, each whole, and those of one thread in the order
// it wrote them. Each case is one of the ways to write to the log.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include <kaz/runtime/report.h>

namespace kaz_test {
namespace {

constexpr int kThreads = 8;
constexpr int kEntries = 2000;

struct Case {
    const char* name;
    rt::LogKind kind;
    void (*write)(std::string_view);
};

const Case kCases[] = {
    {"DebugMessages", rt::LogKind::debug, rt::show_debug_message},
    {"Errors", rt::LogKind::error, rt::report_error},
    {"Messages", rt::LogKind::message, rt::show_message},
};

std::string entry(int thread, int k) {
    return "thread " + std::to_string(thread) + " entry " + std::to_string(k);
}

class LogThreadsTest : public ::testing::TestWithParam<Case> {};

TEST_P(LogThreadsTest, EveryEntryOfEveryThreadIsCollected) {
    const Case& c = GetParam();
    const rt::LogCapture log;
    std::vector<std::thread> threads;
    for (int n = 0; n < kThreads; ++n) {
        threads.emplace_back([&c, n] {
            for (int k = 0; k < kEntries; ++k) c.write(entry(n, k));
        });
    }
    for (std::thread& t : threads) t.join();

    ASSERT_EQ(log.entries().size(), static_cast<std::size_t>(kThreads * kEntries));
    std::vector<int> next(kThreads, 0);  // each thread's next entry
    int misplaced = 0;
    for (const rt::LogEntry& e : log.entries()) {
        const int n = e.text.size() > 7 ? e.text[7] - '0' : -1;
        if (e.kind != c.kind || n < 0 || n >= kThreads ||
            e.text != entry(n, next[static_cast<std::size_t>(n)]++)) {
            ++misplaced;
        }
    }
    EXPECT_EQ(misplaced, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryThread, LogThreadsTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace kaz_test
