#pragma once
// The dual-quaternion arithmetic of dualquat_kernel.h four lanes at a time, for processors with
// AVX2 (call only when kaz::avx2_road() holds, from functions compiled for AVX2). Each lane performs
// the scalar kernel's operations for one component in the same order; where the scalar form
// subtracts in one component and adds in the others, that lane adds the negated product, which is
// the same double (x - y is x + (-y), and (-a) b is -(a b)). Results are the same doubles as the
// scalar kernels' (only a NaN may come out as another NaN).
#if defined(__x86_64__)
#include <immintrin.h>

#define KAZ_AVX2 __attribute__((target("avx2"), always_inline)) inline

namespace kaz::kernel::avx2 {

// The three arrangements of a quat's lanes that the Hamilton product takes, per left factor and
// per right factor, and the sign flips of the left ones' last lane.
KAZ_AVX2 __m256d left1(__m256d a) {  // [a0, a1, a2, -a0]
    return _mm256_xor_pd(_mm256_permute4x64_pd(a, 0x24), _mm256_set_pd(-0.0, 0, 0, 0));
}
KAZ_AVX2 __m256d left2(__m256d a) {  // [a1, a2, a0, -a1]
    return _mm256_xor_pd(_mm256_permute4x64_pd(a, 0x49), _mm256_set_pd(-0.0, 0, 0, 0));
}
KAZ_AVX2 __m256d left3(__m256d a) {  // [a2, a0, a1, a2]
    return _mm256_permute4x64_pd(a, 0x92);
}
KAZ_AVX2 __m256d right1(__m256d b) {  // [b3, b3, b3, b0]
    return _mm256_permute4x64_pd(b, 0x3F);
}
KAZ_AVX2 __m256d right2(__m256d b) {  // [b2, b0, b1, b1]
    return _mm256_permute4x64_pd(b, 0x52);
}
KAZ_AVX2 __m256d right3(__m256d b) {  // [b1, b2, b0, b2]
    return _mm256_permute4x64_pd(b, 0x89);
}

// out = A ⊗ B (kernel::dualquat_multiply). out may be A or B.
KAZ_AVX2 void dualquat_multiply(const double* A, const double* B, double* out) {
    const __m256d ar = _mm256_loadu_pd(A), ad = _mm256_loadu_pd(A + 4);
    const __m256d br = _mm256_loadu_pd(B), bd = _mm256_loadu_pd(B + 4);
    const __m256d a3 = _mm256_broadcast_sd(A + 3), a7 = _mm256_broadcast_sd(A + 7);
    const __m256d ar1 = left1(ar), ar2 = left2(ar), ar3 = left3(ar);
    const __m256d br1 = right1(br), br2 = right2(br), br3 = right3(br);
    __m256d r = _mm256_add_pd(_mm256_mul_pd(a3, br), _mm256_mul_pd(ar1, br1));
    r = _mm256_add_pd(r, _mm256_mul_pd(ar2, br2));
    r = _mm256_sub_pd(r, _mm256_mul_pd(ar3, br3));
    __m256d d = _mm256_add_pd(_mm256_mul_pd(a3, bd), _mm256_mul_pd(ar1, right1(bd)));
    d = _mm256_add_pd(d, _mm256_mul_pd(ar2, right2(bd)));
    d = _mm256_sub_pd(d, _mm256_mul_pd(ar3, right3(bd)));
    d = _mm256_add_pd(d, _mm256_mul_pd(a7, br));
    d = _mm256_add_pd(d, _mm256_mul_pd(left1(ad), br1));
    d = _mm256_add_pd(d, _mm256_mul_pd(left2(ad), br2));
    d = _mm256_sub_pd(d, _mm256_mul_pd(left3(ad), br3));
    _mm256_storeu_pd(out, r);
    _mm256_storeu_pd(out + 4, d);
}

// ((v0 + v1) + v2) + v3, the scalar kernels' order.
KAZ_AVX2 double sum_in_order(__m256d v) {
    const __m128d lo = _mm256_castpd256_pd128(v), hi = _mm256_extractf128_pd(v, 1);
    __m128d s = _mm_add_sd(lo, _mm_unpackhi_pd(lo, lo));
    s = _mm_add_sd(s, hi);
    s = _mm_add_sd(s, _mm_unpackhi_pd(hi, hi));
    return _mm_cvtsd_f64(s);
}

// kernel::dualquat_unit, a part per register.
template <class Short>
KAZ_AVX2 void dualquat_unit(double* Q, Short short_length) {
    __m256d r = _mm256_loadu_pd(Q), d = _mm256_loadu_pd(Q + 4);
    // A sum of squares is never negative, so rt::sqrt's report for negative numbers cannot fire.
    const double l =
        _mm_cvtsd_f64(_mm_sqrt_sd(_mm_setzero_pd(), _mm_set_sd(sum_in_order(_mm256_mul_pd(r, r)))));
    double k = 1;
    if (!short_length(l)) {
        k = 1 / l;
        r = _mm256_mul_pd(r, _mm256_set1_pd(k));
    } else {
        r = _mm256_set_pd(0, 0, 0, 1);
    }
    const double e = sum_in_order(_mm256_mul_pd(r, d));
    d = _mm256_mul_pd(_mm256_sub_pd(d, _mm256_mul_pd(r, _mm256_set1_pd(e))), _mm256_set1_pd(k));
    _mm256_storeu_pd(Q, r);
    _mm256_storeu_pd(Q + 4, d);
}

}  // namespace kaz::kernel::avx2

#undef KAZ_AVX2
#endif
