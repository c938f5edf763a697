#pragma once
// Internal: a query's working list that allocates nothing in the usual case. The first N elements
// live inline (on the caller's stack); a longer list moves into `spill`, a vector that the calling
// thread keeps for its next query, so the heap is touched only when a list is longer than every one
// before it on that thread. Each use gives its own spill vector.
#include <algorithm>
#include <cstddef>
#include <vector>

namespace kaz_collision {

template <class T, std::size_t N>
class ScratchList {
  public:
    explicit ScratchList(std::vector<T>& spill) : spill_(spill) {}
    ScratchList(const ScratchList&) = delete;
    ScratchList& operator=(const ScratchList&) = delete;

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T* data() { return spilled_ ? spill_.data() : inline_; }
    const T* data() const { return spilled_ ? spill_.data() : inline_; }
    T& operator[](std::size_t i) { return data()[i]; }
    const T& operator[](std::size_t i) const { return data()[i]; }
    T& back() { return data()[size_ - 1]; }

    void push_back(const T& value) {
        if (!spilled_) {
            if (size_ < N) {
                inline_[size_++] = value;
                return;
            }
            spill_.assign(inline_, inline_ + N);
            spilled_ = true;
        }
        spill_.push_back(value);
        ++size_;
    }
    void pop_back() {
        if (spilled_) spill_.pop_back();
        --size_;
    }
    // Inserts at position i, moving the later elements up.
    void insert(std::size_t i, const T& value) {
        push_back(value);
        T* d = data();
        std::rotate(d + i, d + size_ - 1, d + size_);
    }

  private:
    T inline_[N];
    std::vector<T>& spill_;
    std::size_t size_ = 0;
    bool spilled_ = false;
};

}  // namespace kaz_collision
