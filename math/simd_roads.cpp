/*
 * Decides whether the AVX and AVX2 paths may run: the processor is probed once, on first use, and
 * a process-wide switch can turn both off.
 */
#include "math/simd_roads.h"

namespace kaz {
namespace {

struct Processor {
    bool avx = false;
    bool avx2 = false;
};

Processor processor() {
    // On other architectures both stay false.
    Processor p;
#if defined(__x86_64__)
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

bool g_allowed = true;

}  // namespace

bool avx_road() {
    return g_allowed && features().avx;
}

bool avx2_road() {
    return g_allowed && features().avx2;
}

void allow_wide_simd(bool allowed) {
    g_allowed = allowed;
}

}  // namespace kaz
