/*
 * Computes quaternion and dual quaternion products, the normalised dual quaternion and the
 * quadratic curve by writing each formula out term by term. The dual product calls the quaternion
 * product for its rotation part; the others stand alone. Results are compared bit for bit, so even
 * the order of additions is part of the contract.
 */
#include "tests/math/math_oracle.h"

#include <kaz/math/entries.h>
#include <kaz/runtime/numeric.h>

namespace kaz_oracle {

using kaz::RealArray;
using kaz::Reals;
using kaz::detail::take;
using rt::sqr;

// Checks kaz_quat_multiply (kaz::kernel::quat_multiply on entries read in place).
RealArray quat_multiply(Reals aIn, Reals bIn) {
    // The name passed is the library script's own, because the comparison also covers the text of
    // reports about short arrays.
    const auto a = take<4>(aIn, "kaz_quat_multiply");
    const auto b = take<4>(bIn, "kaz_quat_multiply");
    return {
        a[3] * b[0] + a[0] * b[3] + a[1] * b[2] - a[2] * b[1],
        a[3] * b[1] + a[1] * b[3] + a[2] * b[0] - a[0] * b[2],
        a[3] * b[2] + a[2] * b[3] + a[0] * b[1] - a[1] * b[0],
        a[3] * b[3] - a[0] * b[0] - a[1] * b[1] - a[2] * b[2],
    };
}

// Checks kaz_dualquat_multiply and the skinning's products (kaz::kernel::dualquat_multiply and its
// AVX2 form).
RealArray dualquat_multiply(Reals AIn, Reals BIn) {
    const auto A = take<8>(AIn, "kaz_dualquat_multiply");
    const auto B = take<8>(BIn, "kaz_dualquat_multiply");
    // Both views hold exactly four entries, so the inner call finds nothing short and adds no
    // second report.
    const RealArray real = quat_multiply(Reals(A).first(4), Reals(B).first(4));
    // The last four entries are A's rotation times B's dual part, followed by A's dual part times
    // B's rotation.
    return {
        real[0],
        real[1],
        real[2],
        real[3],
        A[3] * B[4] + A[0] * B[7] + A[1] * B[6] - A[2] * B[5] + A[7] * B[0] + A[4] * B[3] + A[5] * B[2] -
            A[6] * B[1],
        A[3] * B[5] + A[1] * B[7] + A[2] * B[4] - A[0] * B[6] + A[7] * B[1] + A[5] * B[3] + A[6] * B[0] -
            A[4] * B[2],
        A[3] * B[6] + A[2] * B[7] + A[0] * B[5] - A[1] * B[4] + A[7] * B[2] + A[6] * B[3] + A[4] * B[1] -
            A[5] * B[0],
        A[3] * B[7] - A[0] * B[4] - A[1] * B[5] - A[2] * B[6] + A[7] * B[3] - A[4] * B[0] - A[5] * B[1] -
            A[6] * B[2],
    };
}

// Checks kaz_dualquat_normalize and the normalised blend (kaz::kernel::dualquat_normalize, the AVX2
// dualquat_unit).
RealArray dualquat_normalize(Reals QIn) {
    auto Q = take<8>(QIn, "kaz_dualquat_normalize");
    const double l = rt::sqrt(sqr(Q[0]) + sqr(Q[1]) + sqr(Q[2]) + sqr(Q[3]));
    double k = 1;
    if (rt::greater(l, 0)) {
        k = 1 / l;
        for (int i = 0; i < 4; ++i) Q[i] *= k;
    } else {
        // Without a usable length the rotation becomes the half turn about x, and k stays 1, so
        // the dual part is not scaled.
        Q[0] = 1, Q[1] = 0, Q[2] = 0, Q[3] = 0;
    }
    // Uses the rotation after scaling. Computed earlier, e would be too large by the factor l.
    const double e = Q[0] * Q[4] + Q[1] * Q[5] + Q[2] * Q[6] + Q[3] * Q[7];
    // Takes away the share along the rotation, then scales. From (0, 0, 0, 2, 4, 0, 0, 6), k is
    // 0.5 and e is 6, so the dual part becomes (2, 0, 0, 0).
    for (int i = 0; i < 4; ++i) Q[4 + i] = (Q[4 + i] - Q[i] * e) * k;
    return RealArray(Reals(Q));
}

// Checks kaz_quadratic_bezier and the sampler's curve (kaz::kernel::BezierWeights, formed once).
double quadratic_bezier(double a, double b, double c, double t) {
    // For (2, 4, 10) at t = 0.5 this is (0.25 * 6 + 0.25 * 14) / 2 + 0.5 * 4 = 4.5. Regrouping the
    // terms could change the last bit.
    return (rt::sqr(1 - t) * (a + b) + rt::sqr(t) * (b + c)) / 2 + ((2 * t) * (1 - t)) * b;
}

}  // namespace kaz_oracle
