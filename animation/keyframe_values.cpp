/*
 * Blends two or three rows of a keyframe grid, picked beforehand by the caller, into a flat run of
 * 8 values per bone. kaz__interpolate_keys chooses the formula: linear, or one of two quadratic
 * curves, one for samples and one for poses. The helpers treat a row as plain doubles and blend
 * each value by itself, so a result need not be a unit dual quaternion.
 */
#include "animation/keyframe_values.h"

#include "math/interpolate.h"
#include "runtime/numeric.h"

#if defined(__x86_64__)
#include <emmintrin.h>
#endif

namespace {

// rt::lerp of every value: a + (b - a) V.
void lerp_values(const double* A, const double* B, double V, double* out, std::size_t n) {
    std::size_t i = 0;
#if defined(__x86_64__)
    const __m128d v = _mm_set1_pd(V);
    // Both halves keep rt::lerp's order of subtract, multiply, add. The caller's n is a multiple
    // of 8, so after this loop the scalar one has nothing left.
    for (; i + 4 <= n; i += 4) {
        const __m128d a0 = _mm_loadu_pd(A + i), a1 = _mm_loadu_pd(A + i + 2);
        const __m128d r0 = _mm_add_pd(a0, _mm_mul_pd(_mm_sub_pd(_mm_loadu_pd(B + i), a0), v));
        const __m128d r1 = _mm_add_pd(a1, _mm_mul_pd(_mm_sub_pd(_mm_loadu_pd(B + i + 2), a1), v));
        _mm_storeu_pd(out + i, r0);
        _mm_storeu_pd(out + i + 2, r1);
    }
#endif
    for (; i < n; ++i) out[i] = rt::lerp(A[i], B[i], V);
}

// kaz_quadratic_bezier of every value, its factors of V formed once.
void bezier_values(const double* A, const double* B, const double* C, double V, double* out, std::size_t n) {
    const kaz::kernel::BezierWeights w(V);
    for (std::size_t i = 0; i < n; ++i) out[i] = kaz::kernel::quadratic_bezier(A[i], B[i], C[i], w);
}

// The pose's curve: sqr(1 - V) (A + B) / 2 + 2 V (1 - V) B + sqr(V) (B + C) / 2, left to right.
void pose_curve_values(const double* A, const double* B, const double* C, double V, double* out,
                       std::size_t n) {
    // V = 0 gives (A + B) / 2 and V = 1 gives (B + C) / 2, so the curve runs from midpoint to
    // midpoint. With A = 0, B = 4, C = 4 and V = 0.5 it is 0.5 + 2 + 1 = 3.5.
    const double s = rt::sqr(1 - V), u = rt::sqr(V), m = 2 * V * (1 - V);
    for (std::size_t i = 0; i < n; ++i) out[i] = s * (A[i] + B[i]) / 2 + m * B[i] + u * (B[i] + C[i]) / 2;
}

}  // namespace

void kaz__interpolate_keys(const KeyframeGrid& grid, KazInterpolation mode, const KazKeyChoice& keys,
                           KazCurveForm form, double* out) {
    if (grid.boneCount <= 0) return;
    const auto n = 8 * static_cast<std::size_t>(grid.boneCount);
    // Bone 0's value in row k. Reading n doubles from here relies on the row's bones lying next to
    // each other in memory.
    const auto row = [&grid](int k) { return grid.value(k, 0).data(); };
    const double *A = row(keys.kA), *B = row(keys.kB);
    if (!mode.quadratic) {
        lerp_values(A, B, keys.V, out, n);
    } else if (form == KazCurveForm::sample) {
        bezier_values(A, B, row(keys.kC), keys.V, out, n);
    } else {
        pose_curve_values(A, B, row(keys.kC), keys.V, out, n);
    }
}
