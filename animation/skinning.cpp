#include "animation/skinning.h"

#include "math/dualquat.h"
#include "runtime/numeric.h"

using kaz::RealArray;
using kaz::Reals;

void kaz__normalize_skinning(double* S) {
    const double l = rt::sqrt(((rt::sqr(S[0]) + rt::sqr(S[1])) + rt::sqr(S[2])) + rt::sqr(S[3]));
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

void kaz__skin_bones(std::span<double> bones, const std::vector<BindBone>& bindPose, int count,
                     std::vector<double>& world) {
    const auto n = static_cast<std::size_t>(count);
    // Prefilled with the bind values, so the root (and any bone whose parent is not posed yet) reads
    // its parent's bind value.
    world.resize(8 * n);
    for (std::size_t b = 0; b < n; ++b)
        std::copy(bindPose[b].dq.begin(), bindPose[b].dq.end(), &world[8 * b]);

    for (std::size_t b = 0; b < n; ++b) {
        const BindBone& E = bindPose[b];
        const std::size_t parent =
            E.parent >= 0 && static_cast<std::size_t>(E.parent) < n ? static_cast<std::size_t>(E.parent) : b;
        double* L = &bones[8 * b];
        const RealArray C = kaz_dualquat_multiply(Reals(&world[8 * parent], 8), Reals(L, 8));
        std::copy(C.begin(), C.end(), &world[8 * b]);
        const RealArray S = kaz_dualquat_multiply(C, kaz_dualquat_get_conjugate(E.dq));
        std::copy(S.begin(), S.end(), L);
        kaz__normalize_skinning(L);
    }
}
