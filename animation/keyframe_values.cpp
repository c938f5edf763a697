#include "animation/keyframe_values.h"

#include "math/interpolate.h"
#include "runtime/numeric.h"

void kaz__interpolate_keys(const KeyframeGrid& grid, KazInterpolation mode, const KazKeyChoice& keys,
                           KazCurveForm form, std::span<double> out) {
    const double V = keys.V;
    for (int b = 0; b < grid.boneCount; ++b) {
        double* dst = &out[8 * static_cast<std::size_t>(b)];
        const std::span<const double> A = grid.value(keys.kA, b), B = grid.value(keys.kB, b);
        if (mode.quadratic) {
            const std::span<const double> C = grid.value(keys.kC, b);
            for (int j = 0; j < 8; ++j) {
                if (form == KazCurveForm::sample) {
                    dst[j] = kaz_quadratic_bezier(A[j], B[j], C[j], V);
                } else {
                    dst[j] = rt::sqr(1 - V) * (A[j] + B[j]) / 2 + 2 * V * (1 - V) * B[j] +
                             rt::sqr(V) * (B[j] + C[j]) / 2;
                }
            }
        } else {
            for (int j = 0; j < 8; ++j) dst[j] = rt::lerp(A[j], B[j], V);
        }
    }
}
