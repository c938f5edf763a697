/*
 * Computes the weighted sum by the widest road that kaz::avx_road() and the platform allow. Each
 * vector loop takes the whole blocks it can and leaves k where the next, narrower loop goes on,
 * and mix_scalar finishes the tail. Off x86-64 the scalar loop does all the work.
 */
#include <kaz/animation/mix.h>

#include <kaz/math/simd_roads.h>

#if defined(__x86_64__)
#include <immintrin.h>
#define KAZ_MIX_X86 1
#endif

namespace {

// Starts at the caller's k, so it serves as the tail of a vector loop as well as the whole mix; k
// == n writes nothing.
void mix_scalar(const double* A, const double* B, double w, double amount, double* out, std::size_t k,
                std::size_t n) {
    for (; k < n; ++k) out[k] = A[k] * w + B[k] * amount;
}

#if KAZ_MIX_X86
// Packed products and sums round each lane exactly as the scalar ones do; the compile options forbid
// contracting them into fused multiply-adds.
__attribute__((target("avx"))) void mix_avx(const double* A, const double* B, double w, double amount,
                                            double* out, std::size_t n) {
    const __m256d W = _mm256_set1_pd(w), T = _mm256_set1_pd(amount);
    std::size_t k = 0;
    // For n = 31 the loops take 16 values, then three fours up to 28, then a pair up to 30, and
    // the scalar loop takes the last one.
    for (; k + 16 <= n; k += 16) {
        const __m256d r0 =
            _mm256_add_pd(_mm256_mul_pd(_mm256_loadu_pd(A + k), W), _mm256_mul_pd(_mm256_loadu_pd(B + k), T));
        const __m256d r1 = _mm256_add_pd(_mm256_mul_pd(_mm256_loadu_pd(A + k + 4), W),
                                         _mm256_mul_pd(_mm256_loadu_pd(B + k + 4), T));
        const __m256d r2 = _mm256_add_pd(_mm256_mul_pd(_mm256_loadu_pd(A + k + 8), W),
                                         _mm256_mul_pd(_mm256_loadu_pd(B + k + 8), T));
        const __m256d r3 = _mm256_add_pd(_mm256_mul_pd(_mm256_loadu_pd(A + k + 12), W),
                                         _mm256_mul_pd(_mm256_loadu_pd(B + k + 12), T));
        // Results go to the indices they were read from, so out may equal A or B; a shifted out
        // would overwrite input that a later block still reads.
        _mm256_storeu_pd(out + k, r0);
        _mm256_storeu_pd(out + k + 4, r1);
        _mm256_storeu_pd(out + k + 8, r2);
        _mm256_storeu_pd(out + k + 12, r3);
    }
    for (; k + 4 <= n; k += 4)
        _mm256_storeu_pd(out + k, _mm256_add_pd(_mm256_mul_pd(_mm256_loadu_pd(A + k), W),
                                                _mm256_mul_pd(_mm256_loadu_pd(B + k), T)));
    for (; k + 2 <= n; k += 2) {
        // All lanes of W and T are equal, so their low halves serve as the two-lane factors.
        const __m128d r = _mm_add_pd(_mm_mul_pd(_mm_loadu_pd(A + k), _mm256_castpd256_pd128(W)),
                                     _mm_mul_pd(_mm_loadu_pd(B + k), _mm256_castpd256_pd128(T)));
        _mm_storeu_pd(out + k, r);
    }
    mix_scalar(A, B, w, amount, out, k, n);
}

#endif

}  // namespace

void kaz__mix(const double* A, const double* B, double w, double amount, double* out, std::size_t n) {
#if KAZ_MIX_X86
    // mix_avx holds AVX instructions whatever the build's baseline, so it must be entered only
    // after this test.
    if (kaz::avx_road()) return mix_avx(A, B, w, amount, out, n);
#endif
    std::size_t k = 0;
#if KAZ_MIX_X86
    // SSE2 belongs to the x86-64 baseline, so this road needs no processor test.
    const __m128d W = _mm_set1_pd(w), T = _mm_set1_pd(amount);
    for (; k + 4 <= n; k += 4) {
        const __m128d r0 = _mm_add_pd(_mm_mul_pd(_mm_loadu_pd(A + k), W), _mm_mul_pd(_mm_loadu_pd(B + k), T));
        const __m128d r1 =
            _mm_add_pd(_mm_mul_pd(_mm_loadu_pd(A + k + 2), W), _mm_mul_pd(_mm_loadu_pd(B + k + 2), T));
        _mm_storeu_pd(out + k, r0);
        _mm_storeu_pd(out + k + 2, r1);
    }
#endif
    mix_scalar(A, B, w, amount, out, k, n);
}
