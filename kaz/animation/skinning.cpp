#include <kaz/animation/skinning.h>

#include <algorithm>
#include <cmath>

#include <kaz/math/dualquat_kernel.h>
#include <kaz/math/dualquat_kernel_avx2.h>
#include <kaz/math/simd_roads.h>
#include <kaz/runtime/numeric.h>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// The skinning's threshold is 1e-5, not kaz_dualquat_normalize's 1e-10.
bool skinning_short(double l) {
    return rt::less(l, 0.00001);
}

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
    KAZ_AVX2 static bool finite_nonzero(const double* v) {
        const __m256d sign = _mm256_set1_pd(-0.0), zero = _mm256_setzero_pd(), inf = _mm256_set1_pd(INFINITY);
        const __m256d r = _mm256_andnot_pd(sign, _mm256_loadu_pd(v)),
                      d = _mm256_andnot_pd(sign, _mm256_loadu_pd(v + 4));
        const __m256d rOk =
            _mm256_and_pd(_mm256_cmp_pd(r, zero, _CMP_GT_OQ), _mm256_cmp_pd(r, inf, _CMP_LT_OQ));
        const __m256d dOk =
            _mm256_and_pd(_mm256_cmp_pd(d, zero, _CMP_GT_OQ), _mm256_cmp_pd(d, inf, _CMP_LT_OQ));
        return _mm256_movemask_pd(_mm256_and_pd(rOk, dOk)) == 0xF;
    }
    KAZ_AVX2 static void normalize(double* S) { kaz::kernel::avx2::dualquat_unit(S, skinning_short); }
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
    kaz::kernel::dualquat_unit(S, skinning_short);
}

void kaz__skin_bones(const double* local, double* out, const BindPose& bindPose, std::size_t count) {
#if defined(__x86_64__)
    if (kaz::avx2_road()) return skin_avx2(local, out, bindPose, count);
#endif
    skin<Baseline>(local, out, bindPose, count);
}
