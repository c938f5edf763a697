#pragma once
// Runs of decimal digits: the numbers and indices of an OBJ text. Internal to the compiler.
#include <cstddef>
#include <cstdint>

namespace obj_digits {

// Reads the digits at p onto the end of `value` (value * 10 + digit, each in turn), moving p past
// them; value is exact while it stays below 2^64, and wraps beyond. Returns how many digits there were.
inline std::size_t read(const char*& p, const char* end, std::uint64_t& value) {
    const char* q = p;
    std::uint64_t v = value;
    for (; q < end && *q >= '0' && *q <= '9'; ++q) v = v * 10 + static_cast<std::uint64_t>(*q - '0');
    const auto count = static_cast<std::size_t>(q - p);
    p = q;
    value = v;
    return count;
}

}  // namespace obj_digits
