#pragma once
// Internal: the runtime's priority queue as the slope-aware avoidance relies on it. delete_max returns
// what a scan of the stored values from the first would: a running best that a later value replaces
// only when its priority exceeds the best's by more than 1e-8 (so of priorities that close, the one
// stored first wins), and a removal moves the last stored value into the freed place.
//
// The scan's answer depends on every value it passes, as the 1e-8 margin is not transitive, so it is
// reproduced step by step: each step jumps straight to the next value that would replace the best,
// found in a max tree over the stored order. A removal costs O(log n) per replacement of the best
// instead of a pass over the whole queue.
//
// The queue allocates nothing while it is short: its first entries live inline, and longer queues
// use the caller's Storage, whose vectors keep their room for the next queue.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include <kaz/collision/scratch_list.h>

namespace kaz_collision {

class ShareQueue {
    struct Entry {
        int value;
        double priority;
    };

  public:
    // Room for long queues; one queue uses a Storage at a time.
    struct Storage {
        std::vector<Entry> entries;
        std::vector<double> tree;
    };

    explicit ShareQueue(Storage& storage) : entries_(storage.entries), tree_(storage.tree) {}

    void add(int value, double priority) {
        entries_.push_back({value, priority});
        built_ = false;
    }
    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }

    int delete_max() {
        std::size_t best = 0;
        if (!built_ && entries_.size() <= kScanLimit) {
            for (std::size_t i = 1; i < entries_.size(); ++i) {
                if (replaces(entries_[i].priority, entries_[best].priority)) best = i;
            }
            const int value = entries_[best].value;
            entries_[best] = entries_.back();
            entries_.pop_back();
            return value;
        }
        if (!built_) build();
        for (std::size_t next = first_above(1, 0, leaves_, 1, entries_[0].priority); next != kNone;
             next = first_above(1, 0, leaves_, best + 1, entries_[best].priority)) {
            best = next;
        }
        const int value = entries_[best].value;
        const std::size_t last = entries_.size() - 1;
        entries_[best] = entries_[last];
        entries_.pop_back();
        set(best, best < last ? key(entries_[best].priority) : kRemoved);
        if (best < last) set(last, kRemoved);
        return value;
    }

  private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    // Queues this short (the usual few contacts) are scanned directly; the tree would cost more.
    static constexpr std::size_t kScanLimit = 32;
    static constexpr double kRemoved = -std::numeric_limits<double>::infinity();

    // A priority that is not a number never replaces a best, like -infinity; keeping it out of the
    // maxima keeps them ordered.
    static double key(double priority) { return std::isnan(priority) ? kRemoved : priority; }
    // The scan's test. Subtracting a fixed best keeps the order of the values, so a subtree whose
    // maximum fails it holds no value that passes.
    static bool replaces(double value, double best) { return value - best > 1e-8; }

    void build() {
        leaves_ = std::bit_ceil(entries_.size());
        tree_.assign(2 * leaves_, kRemoved);
        for (std::size_t i = 0; i < entries_.size(); ++i) tree_[leaves_ + i] = key(entries_[i].priority);
        for (std::size_t node = leaves_ - 1; node >= 1; --node) {
            tree_[node] = std::max(tree_[2 * node], tree_[2 * node + 1]);
        }
        built_ = true;
    }
    void set(std::size_t position, double k) {
        std::size_t node = leaves_ + position;
        tree_[node] = k;
        for (node /= 2; node >= 1; node /= 2) tree_[node] = std::max(tree_[2 * node], tree_[2 * node + 1]);
    }
    // The first stored position at or after `from` whose priority replaces `best`, searching the
    // subtree `node` that covers positions lo to hi - 1.
    std::size_t first_above(std::size_t node, std::size_t lo, std::size_t hi, std::size_t from,
                            double best) const {
        if (hi <= from || !replaces(tree_[node], best)) return kNone;
        if (hi - lo == 1) return lo;
        const std::size_t mid = lo + (hi - lo) / 2;
        const std::size_t left = first_above(2 * node, lo, mid, from, best);
        return left != kNone ? left : first_above(2 * node + 1, mid, hi, from, best);
    }

    ScratchList<Entry, kScanLimit> entries_;  // in stored order
    std::vector<double>& tree_;               // tree_[1] is the root; leaf i at leaves_ + i
    std::size_t leaves_ = 0;
    bool built_ = false;
};

}  // namespace kaz_collision
