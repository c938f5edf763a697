#pragma once
// Internal: reads the fixed entries a script uses from an argument array. A shorter array is a
// caller's error; rather than read outside it, the missing entries count as 0 and the script is named
// in a non-fatal error report.
#include <algorithm>
#include <array>
#include <cstddef>

#include <kaz/math/real_array.h>

namespace kaz::detail {

void report_short_argument(const char* script, std::size_t given, std::size_t read);

template <std::size_t N>
std::array<double, N> take(Reals a, const char* script) {
    std::array<double, N> out{};
    if (a.size() >= N) [[likely]] {
        std::copy_n(a.data(), N, out.data());
    } else {
        std::copy(a.begin(), a.end(), out.begin());
        report_short_argument(script, a.size(), N);
    }
    return out;
}

// The first N entries of a, in place when a holds them; otherwise take's copy, made in `spare`.
template <std::size_t N>
const double* entries(Reals a, std::array<double, N>& spare, const char* script) {
    if (a.size() >= N) [[likely]]
        return a.data();
    spare = take<N>(a, script);
    return spare.data();
}

}  // namespace kaz::detail
