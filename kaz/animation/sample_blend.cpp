/*
 * Mixes two samples value by value, with an optional pass that makes each bone unit again. Each
 * public pair of functions wraps one body, which asks the storage for room once the length is
 * known; a body that returns without reserving yields an empty vector or the count 0. Mixing is
 * finished for the whole output before normalising starts in place.
 */
#include <kaz/animation/sample_blend.h>

#include <algorithm>

#include <kaz/animation/mix.h>
#include <kaz/animation/result_storage.h>
#include <kaz/math/dualquat_kernel.h>
#include <kaz/math/dualquat_kernel_avx2.h>
#include <kaz/math/simd_roads.h>

namespace {

// A's first n values mixed with B's, then A's up to `length` kept as they are.
void mix_then_keep(kaz::Reals A, kaz::Reals B, double amount, std::size_t length, double* out) {
    // A must hold at least `length` values, but B may be shorter: with length 18 and 10 values in
    // B, indexes 0 to 9 are mixed and 10 to 17 are copied from A.
    const std::size_t n = std::min(length, B.size());
    kaz__mix(A.data(), B.data(), 1 - amount, amount, out, n);
    if (n < length) std::copy(A.data() + n, A.data() + length, out + n);
}

#if defined(__x86_64__)
// Compiled for AVX2 whatever the rest of the file targets, so it is called only behind the
// avx2_road() test.
__attribute__((target("avx2"))) void normalize_bones_avx2(double* out, std::size_t bones) {
    for (std::size_t i = 0; i < bones; ++i)
        kaz::kernel::avx2::dualquat_unit(out + 8 * i, kaz::kernel::normalize_short);
}
#endif

void blend_normalized(kaz::Reals A, kaz::Reals B, double amount, KazResultStorage& storage) {
    // The division drops the trailing values: 18 elements give 2 bones and a result of 16.
    const std::size_t bones = A.size() / 8;
    if (bones == 0) return;
    double* out = storage.reserve(8 * bones);
    if (!out) return;
    mix_then_keep(A, B, amount, 8 * bones, out);
#if defined(__x86_64__)
    if (kaz::avx2_road()) return normalize_bones_avx2(out, bones);
#endif
    for (std::size_t i = 0; i < bones; ++i) kaz::kernel::dualquat_normalize(out + 8 * i);
}

}  // namespace

void kaz__sample_blend(kaz::Reals A, kaz::Reals B, double amount, KazResultStorage& storage) {
    if (A.empty()) return;
    double* out = storage.reserve(A.size());
    if (out) mix_then_keep(A, B, amount, A.size(), out);
}

std::vector<double> kaz_sample_blend(kaz::Reals A, kaz::Reals B, double amount) {
    return kaz__result_vector([&](KazResultStorage& s) { kaz__sample_blend(A, B, amount, s); });
}

std::size_t kaz_sample_blend(kaz::Reals A, kaz::Reals B, double amount, std::span<double> out) {
    return kaz__result_into(out, "kaz_sample_blend",
                            [&](KazResultStorage& s) { kaz__sample_blend(A, B, amount, s); });
}

std::vector<double> kaz_sample_blend_normalized(kaz::Reals A, kaz::Reals B, double amount) {
    return kaz__result_vector([&](KazResultStorage& s) { blend_normalized(A, B, amount, s); });
}

std::size_t kaz_sample_blend_normalized(kaz::Reals A, kaz::Reals B, double amount, std::span<double> out) {
    return kaz__result_into(out, "kaz_sample_blend_normalized",
                            [&](KazResultStorage& s) { blend_normalized(A, B, amount, s); });
}
