#pragma once
// Which SIMD road the hot loops take. The baseline road is plain x86-64 (SSE2), as users' default
// builds get it; where the processor has AVX or AVX2, the loops that have a wider form take it. Every
// road performs the same operations in the same order per value, so the results are the same doubles
// on all of them; the tests switch the wider roads off to check the baseline on the same machine.
namespace kaz {

namespace detail {
extern bool g_avxRoad, g_avx2Road;
}

// What the processor runs, and what is allowed: both must hold for a wider road to be taken. (Read
// on every call of the hot loops, so kept in two plain flags; before they are set at start-up the
// baseline road is taken, which gives the same results.)
inline bool avx_road() {
    return detail::g_avxRoad;
}
inline bool avx2_road() {
    return detail::g_avx2Road;
}

// Allows (the default) or forbids the wider roads, for tests. Not for use while other threads sample.
void allow_wide_simd(bool allowed);

}  // namespace kaz
