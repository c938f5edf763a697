#include <kaz/animation/keyframe_values.h>

#include <kaz/math/interpolate.h>
#include <kaz/math/simd_roads.h>
#include <kaz/runtime/numeric.h>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// Each curve below has a scalar form, which is the definition, and an AVX form for four values at a
// time with the same operations in the same order per value. x / 2 is written x * 0.5: both are the
// exact half of x, rounded once, so they are the same double.

// rt::lerp of every value: a + (b - a) V.
void lerp_values(const double* A, const double* B, double V, double* out, std::size_t i, std::size_t n) {
    for (; i < n; ++i) out[i] = rt::lerp(A[i], B[i], V);
}

// kaz_quadratic_bezier of every value, its factors of V formed once.
void bezier_values(const double* A, const double* B, const double* C, double V, double* out, std::size_t i,
                   std::size_t n) {
    const kaz::kernel::BezierWeights w(V);
    for (; i < n; ++i) out[i] = kaz::kernel::quadratic_bezier(A[i], B[i], C[i], w);
}

// The pose's curve: sqr(1 - V) (A + B) / 2 + 2 V (1 - V) B + sqr(V) (B + C) / 2, left to right.
void pose_curve_values(const double* A, const double* B, const double* C, double V, double* out,
                       std::size_t i, std::size_t n) {
    const double s = rt::sqr(1 - V), u = rt::sqr(V), m = 2 * V * (1 - V);
    for (; i < n; ++i) out[i] = s * (A[i] + B[i]) / 2 + m * B[i] + u * (B[i] + C[i]) / 2;
}

#if defined(__x86_64__)
#define KAZ_AVX __attribute__((target("avx")))

KAZ_AVX void lerp_values_avx(const double* A, const double* B, double V, double* out, std::size_t n) {
    const __m256d v = _mm256_set1_pd(V);
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m256d a = _mm256_loadu_pd(A + i);
        _mm256_storeu_pd(out + i,
                         _mm256_add_pd(a, _mm256_mul_pd(_mm256_sub_pd(_mm256_loadu_pd(B + i), a), v)));
    }
    lerp_values(A, B, V, out, i, n);
}

KAZ_AVX void bezier_values_avx(const double* A, const double* B, const double* C, double V, double* out,
                               std::size_t n) {
    const kaz::kernel::BezierWeights w(V);
    const __m256d s = _mm256_set1_pd(w.s), u = _mm256_set1_pd(w.u), m = _mm256_set1_pd(w.m);
    const __m256d half = _mm256_set1_pd(0.5);
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m256d a = _mm256_loadu_pd(A + i), b = _mm256_loadu_pd(B + i), c = _mm256_loadu_pd(C + i);
        const __m256d ends =
            _mm256_add_pd(_mm256_mul_pd(s, _mm256_add_pd(a, b)), _mm256_mul_pd(u, _mm256_add_pd(b, c)));
        _mm256_storeu_pd(out + i, _mm256_add_pd(_mm256_mul_pd(ends, half), _mm256_mul_pd(m, b)));
    }
    bezier_values(A, B, C, V, out, i, n);
}

KAZ_AVX void pose_curve_values_avx(const double* A, const double* B, const double* C, double V, double* out,
                                   std::size_t n) {
    const __m256d s = _mm256_set1_pd(rt::sqr(1 - V)), u = _mm256_set1_pd(rt::sqr(V)),
                  m = _mm256_set1_pd(2 * V * (1 - V)), half = _mm256_set1_pd(0.5);
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m256d a = _mm256_loadu_pd(A + i), b = _mm256_loadu_pd(B + i), c = _mm256_loadu_pd(C + i);
        const __m256d first =
            _mm256_add_pd(_mm256_mul_pd(_mm256_mul_pd(s, _mm256_add_pd(a, b)), half), _mm256_mul_pd(m, b));
        _mm256_storeu_pd(out + i,
                         _mm256_add_pd(first, _mm256_mul_pd(_mm256_mul_pd(u, _mm256_add_pd(b, c)), half)));
    }
    pose_curve_values(A, B, C, V, out, i, n);
}
#undef KAZ_AVX
#endif

}  // namespace

void kaz__interpolate_keys(const KeyframeGrid& grid, KazInterpolation mode, const KazKeyChoice& keys,
                           KazCurveForm form, double* out) {
    if (grid.boneCount <= 0) return;
    const auto n = 8 * static_cast<std::size_t>(grid.boneCount);
    const auto row = [&grid](int k) { return grid.value(k, 0).data(); };
    const double *A = row(keys.kA), *B = row(keys.kB), *C = mode.quadratic ? row(keys.kC) : nullptr;
#if defined(__x86_64__)
    if (kaz::avx_road()) {
        if (!mode.quadratic) return lerp_values_avx(A, B, keys.V, out, n);
        if (form == KazCurveForm::sample) return bezier_values_avx(A, B, C, keys.V, out, n);
        return pose_curve_values_avx(A, B, C, keys.V, out, n);
    }
#endif
    if (!mode.quadratic) return lerp_values(A, B, keys.V, out, 0, n);
    if (form == KazCurveForm::sample) return bezier_values(A, B, C, keys.V, out, 0, n);
    pose_curve_values(A, B, C, keys.V, out, 0, n);
}
