#pragma once
// A priority queue of sprites, as the texture-page compiler needs it: each sprite at most once, the
// largest priority first, and sprites of equal priority given out in the order they were added, by
// the queue and by every copy of it alike (packing and remapping pair up on that order).
#include <optional>
#include <vector>

#include <kaz/runtime/gpu/handles.h>

class SpriteQueue {
  public:
    void add(rt::Sprite sprite, double priority);
    // The priority of a queued sprite, nullopt when it is not queued.
    std::optional<double> find_priority(rt::Sprite sprite) const;
    // The sprite with the largest priority (the earliest added of equals); invalid when empty.
    rt::Sprite find_max() const;
    double find_max_priority() const;  // 0 when empty
    rt::Sprite delete_max();           // removes and returns find_max()
    int size() const { return static_cast<int>(entries_.size()); }
    bool empty() const { return entries_.empty(); }
    void clear() { entries_.clear(); }

  private:
    struct Entry {
        rt::Sprite sprite;
        double priority;
    };
    std::vector<Entry>::const_iterator max_entry() const;
    std::vector<Entry> entries_;  // in the order of adding
};
