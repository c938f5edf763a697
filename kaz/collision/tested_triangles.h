#pragma once
// Internal: the triangles a cast has tested against the segment as it is now. The padding that
// sphere queries need lists a triangle in several neighbouring leaves; testing it again against the
// same segment would repeat the same computation to the same miss, so it is passed over until a hit
// moves the end.
#include <array>
#include <cstdint>

namespace kaz_collision {

// A small table by triangle number, 2^kBits slots, on the caller's stack: a number that lost its
// place to another is only tested again, and each segment (each hit) starts a new generation instead
// of clearing the table.
template <int kBits>
class TestedTriangles {
  public:
    TestedTriangles() { slots_.fill(0); }
    // The segment changed: no triangle has been tested against it.
    void clear() { generation_ += std::uint64_t{1} << 32; }
    // Whether the triangle was tested since the last clear; notes it if not.
    bool seen(std::int64_t number) {
        const auto n = static_cast<std::uint32_t>(number);  // below 2^31
        const std::uint64_t key = generation_ | n;
        std::uint64_t& slot = slots_[(n * 2654435761u) >> (32 - kBits)];
        if (slot == key) return true;
        slot = key;
        return false;
    }

  private:
    std::array<std::uint64_t, std::size_t{1} << kBits> slots_;  // generation << 32 | number
    std::uint64_t generation_ = std::uint64_t{1} << 32;
};

}  // namespace kaz_collision
