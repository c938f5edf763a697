#pragma once
// The value type of the math library: a short array of doubles whose length follows from the inputs
// (3 for a vector, 4 for a normalised vector or a quat, 8 for a dualquat, 16 for a matrix). It lives
// inline, so math on the hot paths allocates nothing. Inputs are taken as spans, so a longer array
// (a normalised vector, a dualquat passed as a quat, a slice of a pose) serves as well.
#include <algorithm>
#include <cassert>
#include <cstddef>
#include <initializer_list>
#include <span>

namespace kaz {

class RealArray {
  public:
    static constexpr std::size_t kCapacity = 16;

    constexpr RealArray() = default;
    // n zeros.
    constexpr explicit RealArray(std::size_t n) : size_(n) { assert(n <= kCapacity); }
    constexpr RealArray(std::initializer_list<double> values) : size_(values.size()) {
        assert(values.size() <= kCapacity);
        std::copy(values.begin(), values.end(), data_);
    }
    constexpr explicit RealArray(std::span<const double> values) : size_(values.size()) {
        assert(values.size() <= kCapacity);
        std::copy(values.begin(), values.end(), data_);
    }

    constexpr std::size_t size() const { return size_; }
    constexpr bool empty() const { return size_ == 0; }
    constexpr double* data() { return data_; }
    constexpr const double* data() const { return data_; }
    constexpr double& operator[](std::size_t i) { return data_[i]; }
    constexpr const double& operator[](std::size_t i) const { return data_[i]; }
    constexpr double* begin() { return data_; }
    constexpr double* end() { return data_ + size_; }
    constexpr const double* begin() const { return data_; }
    constexpr const double* end() const { return data_ + size_; }
    // Lengthens with zeros or shortens.
    constexpr void resize(std::size_t n) {
        assert(n <= kCapacity);
        for (std::size_t i = size_; i < n; ++i) data_[i] = 0.0;
        size_ = n;
    }
    constexpr void push_back(double v) {
        assert(size_ < kCapacity);
        data_[size_++] = v;
    }

    constexpr operator std::span<const double>() const { return {data_, size_}; }
    constexpr operator std::span<double>() { return {data_, size_}; }

    friend constexpr bool operator==(const RealArray& a, const RealArray& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

  private:
    double data_[kCapacity] = {};
    std::size_t size_ = 0;
};

// Inputs of the math scripts: any contiguous run of doubles.
using Reals = std::span<const double>;

}  // namespace kaz
