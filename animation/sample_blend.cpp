/*
 * Mixes two samples value by value as A (1 - amount) + B amount, without clamping the amount. A
 * sets the result's length, and where B is shorter A's values stand unmixed. The normalized form
 * also makes each bone's dual quaternion unit afterwards.
 */
#include "animation/sample_blend.h"

#include "math/dualquat.h"

std::vector<double> kaz_sample_blend(kaz::Reals A, kaz::Reals B, double amount) {
    const double w = 1 - amount;
    std::vector<double> result(A.begin(), A.end());
    const std::size_t n = std::min(A.size(), B.size());
    for (std::size_t k = 0; k < n; ++k) result[k] = A[k] * w + B[k] * amount;
    return result;
}

std::vector<double> kaz_sample_blend_normalized(kaz::Reals A, kaz::Reals B, double amount) {
    const double w = 1 - amount;
    // Whole bones only: 514 values give 64 bones and a result of 512, without the two trailing
    // ids.
    const std::size_t bones = A.size() / 8;
    std::vector<double> result(8 * bones);
    for (std::size_t i = 0; i < bones; ++i) {
        const std::size_t base = 8 * i;
        double q[8];
        for (std::size_t j = 0; j < 8; ++j) {
            const std::size_t k = base + j;
            q[j] = k < B.size() ? A[k] * w + B[k] * amount : A[k];
        }
        const kaz::RealArray unit = kaz_dualquat_normalize(kaz::Reals(q, 8));
        std::copy(unit.begin(), unit.end(), result.begin() + static_cast<std::ptrdiff_t>(base));
    }
    return result;
}
