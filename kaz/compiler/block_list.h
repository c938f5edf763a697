#pragma once
// A list that grows by blocks of 4096 elements. What it holds is never moved or copied as it grows:
// the importer's lists reach tens of megabytes, and a doubling vector would copy them and touch twice
// the memory. Internal to the compiler.
#include <cstddef>
#include <memory>
#include <vector>

template <class T>
class BlockList {
  public:
    static constexpr std::size_t kBlockBits = 12;
    static constexpr std::size_t kBlock = std::size_t{1} << kBlockBits;

    void push_back(const T& value) {
        if (size_ == blocks_.size() * kBlock) blocks_.push_back(std::make_unique_for_overwrite<T[]>(kBlock));
        blocks_[size_ >> kBlockBits][size_ & (kBlock - 1)] = value;
        ++size_;
    }
    // Drops the elements from `size` on (their blocks are kept for what comes next).
    void shrink(std::size_t size) {
        if (size < size_) size_ = size;
    }
    std::size_t size() const { return size_; }
    const T& operator[](std::size_t i) const { return blocks_[i >> kBlockBits][i & (kBlock - 1)]; }

  private:
    std::vector<std::unique_ptr<T[]>> blocks_;
    std::size_t size_ = 0;
};
