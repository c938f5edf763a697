#pragma once
// The arithmetic of the dual-quaternion scripts on raw runs of 8 doubles, inline, for the scripts
// themselves and for loops that cannot afford a RealArray per step (the skinning walk, the blends).
// Each function performs exactly the operations of its script, in the same order, so the results are
// the same doubles.
#include <cmath>

#include <kaz/runtime/numeric.h>

namespace kaz::kernel {

// out = a ⊗ b for quats (kaz_quat_multiply). out must not overlap a or b.
inline void quat_multiply(const double* a, const double* b, double* out) {
    out[0] = a[3] * b[0] + a[0] * b[3] + a[1] * b[2] - a[2] * b[1];
    out[1] = a[3] * b[1] + a[1] * b[3] + a[2] * b[0] - a[0] * b[2];
    out[2] = a[3] * b[2] + a[2] * b[3] + a[0] * b[1] - a[1] * b[0];
    out[3] = a[3] * b[3] - a[0] * b[0] - a[1] * b[1] - a[2] * b[2];
}

// out = A ⊗ B (kaz_dualquat_multiply). out must not overlap A or B.
inline void dualquat_multiply(const double* A, const double* B, double* out) {
    quat_multiply(A, B, out);
    // The dual part is one running sum of both cross products, not the sum of two quaternion
    // products: the order of the additions is part of the result.
    out[4] = A[3] * B[4] + A[0] * B[7] + A[1] * B[6] - A[2] * B[5] + A[7] * B[0] + A[4] * B[3] + A[5] * B[2] -
             A[6] * B[1];
    out[5] = A[3] * B[5] + A[1] * B[7] + A[2] * B[4] - A[0] * B[6] + A[7] * B[1] + A[5] * B[3] + A[6] * B[0] -
             A[4] * B[2];
    out[6] = A[3] * B[6] + A[2] * B[7] + A[0] * B[5] - A[1] * B[4] + A[7] * B[2] + A[6] * B[3] + A[4] * B[1] -
             A[5] * B[0];
    out[7] = A[3] * B[7] - A[0] * B[4] - A[1] * B[5] - A[2] * B[6] + A[7] * B[3] - A[4] * B[0] - A[5] * B[1] -
             A[6] * B[2];
}

// Q made unit in place: its rotation part divided by its length l, its dual part stripped of its
// component along the rotation and divided alike; when short(l) holds, the rotation part becomes
// [1, 0, 0, 0] and only the stripping is done.
template <class Short>
inline void dualquat_unit(double* Q, Short short_length) {
    // A sum of squares is never negative, so rt::sqrt's report for negative numbers cannot fire.
    const double l = std::sqrt(rt::sqr(Q[0]) + rt::sqr(Q[1]) + rt::sqr(Q[2]) + rt::sqr(Q[3]));
    double k = 1;
    if (!short_length(l)) {
        k = 1 / l;
        for (int i = 0; i < 4; ++i) Q[i] *= k;
    } else {
        Q[0] = 1, Q[1] = 0, Q[2] = 0, Q[3] = 0;
    }
    const double e = Q[0] * Q[4] + Q[1] * Q[5] + Q[2] * Q[6] + Q[3] * Q[7];
    for (int i = 0; i < 4; ++i) Q[4 + i] = (Q[4 + i] - Q[i] * e) * k;
}

// The length at or below which kaz_dualquat_normalize gives the rotation part [1, 0, 0, 0].
inline bool normalize_short(double l) {
    return !rt::greater(l, 0);
}

// Q made unit in place (kaz_dualquat_normalize): a rotation part of length at most 1e-10 becomes
// [1, 0, 0, 0] and the dual part loses its component along it.
inline void dualquat_normalize(double* Q) {
    dualquat_unit(Q, normalize_short);
}

}  // namespace kaz::kernel
