#include "animation/skinning.h"

#include <algorithm>
#include <cmath>

#include "math/dualquat_kernel.h"
#include "math/dualquat_kernel_avx2.h"
#include "math/simd_roads.h"
#include "runtime/numeric.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// The parent value of bone b in the first pass: its parent's model-space value when that is posed
// already (a smaller index), else the parent's bind value, or the bone's own when it names no bone.
const double* parent_value(const double* out, const BindPose& bindPose, std::size_t b, std::size_t count) {
    const int parent = bindPose[b].parent;
    const bool named = parent >= 0 && static_cast<std::size_t>(parent) < count;
    const std::size_t p = named ? static_cast<std::size_t>(parent) : b;
    return p < b ? out + 8 * p : bindPose[p].dq.data();
}

// For a finite, non-zero W and an identity bind value, W conj(bind) is W itself to the bit: each of
// its sums adds W's own value to products with zeros, which are zeros. Only a zero value (whose sign
// the sum may change) or an infinity or NaN (whose products with zero are NaN) needs the product.

// The baseline road: scalar products, SSE2 tests.
struct Baseline {
    static void multiply(const double* A, const double* B, double* out) {
        double W[8];
        kaz::kernel::dualquat_multiply(A, B, W);
        std::copy_n(W, 8, out);
    }
    static bool finite_nonzero(const double* v) {
#if defined(__x86_64__)
        const __m128d sign = _mm_set1_pd(-0.0), zero = _mm_setzero_pd(), inf = _mm_set1_pd(INFINITY);
        __m128d ok = _mm_cmpeq_pd(zero, zero);
        for (int i = 0; i < 8; i += 2) {
            const __m128d a = _mm_andnot_pd(sign, _mm_loadu_pd(v + i));
            ok = _mm_and_pd(ok, _mm_and_pd(_mm_cmplt_pd(zero, a), _mm_cmplt_pd(a, inf)));
        }
        return _mm_movemask_pd(ok) == 3;
#else
        for (int i = 0; i < 8; ++i)
            if (!(std::fabs(v[i]) > 0 && std::fabs(v[i]) < INFINITY)) return false;
        return true;
#endif
    }
    static void normalize(double* S) {
        kaz__normalize_skinning(S);
    }
};

#if defined(__x86_64__)
// Compiled for AVX2 and inlined into skin_avx2 only (which flattens its calls).
#define KAZ_AVX2 __attribute__((target("avx2"))) inline

// The AVX2 road: a dualquat's rotation part and dual part are one register each.
struct Avx2 {
    KAZ_AVX2 static void multiply(const double* A, const double* B, double* out) {
        kaz::kernel::avx2::dualquat_multiply(A, B, out);
    }
    KAZ_AVX2 static bool finite_nonzero(const double* v) { return kaz::kernel::avx2::finite_nonzero(v); }
    // kaz__normalize_skinning, lane by lane.
    KAZ_AVX2 static void normalize(double* S) {
        using kaz::kernel::avx2::sum_in_order;
        __m256d r = _mm256_loadu_pd(S), d = _mm256_loadu_pd(S + 4);
        const double l = std::sqrt(sum_in_order(_mm256_mul_pd(r, r)));
        double k = 1;
        if (rt::less(l, 0.00001)) {
            r = _mm256_set_pd(0, 0, 0, 1);
        } else {
            k = 1 / l;
            r = _mm256_mul_pd(r, _mm256_set1_pd(k));
        }
        const double e = sum_in_order(_mm256_mul_pd(r, d));
        d = _mm256_mul_pd(_mm256_sub_pd(d, _mm256_mul_pd(r, _mm256_set1_pd(e))), _mm256_set1_pd(k));
        _mm256_storeu_pd(S, r);
        _mm256_storeu_pd(S + 4, d);
    }
};
#undef KAZ_AVX2
#endif

template <class Road>
inline void skin(const double* local, double* out, const BindPose& bindPose, std::size_t count) {
    // First pass: every bone's model-space value, parents first, into out.
    for (std::size_t b = 0; b < count; ++b)
        Road::multiply(parent_value(out, bindPose, b, count), local + 8 * b, out + 8 * b);
    // Second pass: each model-space value times its bone's bind conjugate, made unit, in place.
    for (std::size_t b = 0; b < count; ++b) {
        double* S = out + 8 * b;
        const BindPose::Facts& facts = bindPose.facts(b);
        if (!facts.identity || !Road::finite_nonzero(S)) Road::multiply(S, facts.conjugate.data(), S);
        Road::normalize(S);
    }
}

#if defined(__x86_64__)
__attribute__((target("avx2"), flatten)) void skin_avx2(const double* local, double* out,
                                                        const BindPose& bindPose, std::size_t count) {
    skin<Avx2>(local, out, bindPose, count);
}
#endif

}  // namespace

void kaz__normalize_skinning(double* S) {
    // A sum of squares is never negative, so rt::sqrt's report for negative numbers cannot fire.
    const double l = std::sqrt(((rt::sqr(S[0]) + rt::sqr(S[1])) + rt::sqr(S[2])) + rt::sqr(S[3]));
    double k = 1;
    if (rt::less(l, 0.00001)) {
        S[0] = 1, S[1] = 0, S[2] = 0, S[3] = 0;
    } else {
        k = 1 / l;
    }
    for (int i = 0; i < 4; ++i) S[i] *= k;
    const double e = ((S[0] * S[4] + S[1] * S[5]) + S[2] * S[6]) + S[3] * S[7];
    for (int j = 0; j < 4; ++j) S[4 + j] = (S[4 + j] - S[j] * e) * k;
}

void kaz__skin_bones(const double* local, double* out, const BindPose& bindPose, std::size_t count) {
#if defined(__x86_64__)
    if (kaz::avx2_road()) return skin_avx2(local, out, bindPose, count);
#endif
    skin<Baseline>(local, out, bindPose, count);
}
