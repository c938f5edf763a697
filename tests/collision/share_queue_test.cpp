#include <kaz/collision/share_queue.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace kaz_test {
namespace {

// The runtime queue written plainly: a scan from the first stored value for every removal.
class ScanQueue {
  public:
    void add(int value, double priority) { entries_.push_back({value, priority}); }
    bool empty() const { return entries_.empty(); }
    int delete_max() {
        std::size_t best = 0;
        for (std::size_t i = 1; i < entries_.size(); ++i) {
            if (entries_[i].priority - entries_[best].priority > 1e-8) best = i;
        }
        const int value = entries_[best].value;
        entries_[best] = entries_.back();
        entries_.pop_back();
        return value;
    }

  private:
    struct Entry {
        int value;
        double priority;
    };
    std::vector<Entry> entries_;
};

std::vector<int> drain(const std::vector<double>& priorities, bool scan) {
    ScanQueue reference;
    kaz_collision::ShareQueue::Storage storage;
    kaz_collision::ShareQueue queue(storage);
    for (std::size_t i = 0; i < priorities.size(); ++i) {
        const int value = static_cast<int>(i);
        scan ? reference.add(value, priorities[i]) : queue.add(value, priorities[i]);
    }
    std::vector<int> out;
    while (scan ? !reference.empty() : !queue.empty())
        out.push_back(scan ? reference.delete_max() : queue.delete_max());
    return out;
}

TEST(ShareQueueTest, RemovesInTheOrderOfAScanFromTheFirst) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::nan("");
    // Priorities within 1e-8 of each other, chains of them whose ends differ by more, and values
    // that are not numbers or infinite: the cases where the order is not simply by priority.
    const std::vector<std::vector<double>> tables = {
        {},
        {0.5},
        {1, 1, 1, 1},
        {0, 1.05e-8, 2e-8},
        {0.5e-8, 1.05e-8, 2e-8},
        {1, 1 + 0.6e-8, 1 + 1.2e-8, 1 + 1.8e-8, 1},
        {0.2, nan, 0.9, nan, 0.9},
        {nan, 0.3, 0.7},
        {-inf, 0.1, inf, inf, -inf, nan},
    };
    for (const std::vector<double>& t : tables) {
        EXPECT_EQ(drain(t, false), drain(t, true)) << "table of " << t.size();
    }
}

TEST(ShareQueueTest, MatchesTheScanOnSeededPriorities) {
    std::mt19937 rng(7);
    for (int round = 0; round < 200; ++round) {
        // Short and long queues: a short one is scanned, a long one searched through its tree.
        const int n = 1 + static_cast<int>(rng() % (round % 2 ? 300 : 32));
        // Few distinct levels a few 1e-9 apart, so near-ties and chains are common.
        const int levels = 1 + static_cast<int>(rng() % 12);
        std::vector<double> t;
        for (int i = 0; i < n; ++i) t.push_back(0.8 + static_cast<double>(rng() % levels) * 4e-9);
        EXPECT_EQ(drain(t, false), drain(t, true)) << "round " << round;
    }
}

}  // namespace
}  // namespace kaz_test
