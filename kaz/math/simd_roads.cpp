/*
 * Detects AVX and AVX2 once and sets the two flags the hot loops read; allow_wide_simd can clear
 * them or restore the detected values.
 */
#include <kaz/math/simd_roads.h>

namespace kaz {
namespace {

struct Processor {
    bool avx = false;
    bool avx2 = false;
};

Processor processor() {
    Processor p;
#if defined(__x86_64__)
    // Needed because detection runs during static initialisation, possibly before the processor
    // data is set up.
    __builtin_cpu_init();
    p.avx = __builtin_cpu_supports("avx");
    p.avx2 = __builtin_cpu_supports("avx2");
#endif
    return p;
}

const Processor& features() {
    static const Processor p = processor();
    return p;
}

}  // namespace

namespace detail {
bool g_avxRoad = features().avx;
bool g_avx2Road = features().avx2;
}  // namespace detail

void allow_wide_simd(bool allowed) {
    detail::g_avxRoad = allowed && features().avx;
    detail::g_avx2Road = allowed && features().avx2;
}

}  // namespace kaz
