/*
 * Builds, combines and applies rigid transforms held as eight doubles. The arguments are read
 * through take or entries, which fill short arrays with zeros, and each result is a new array.
 * Both ways of storing a translation, written out or through kaz_quat_multiply, halve it, and the
 * readers double it again. Normalizing and multiplying are left to the scalar kernels.
 */
#include <kaz/math/dualquat.h>

#include <kaz/math/dualquat_kernel.h>
#include <kaz/math/entries.h>
#include <kaz/math/quat.h>
#include <kaz/runtime/numeric.h>

using kaz::RealArray;
using kaz::Reals;
using kaz::detail::entries;
using kaz::detail::take;
using rt::sqr;

RealArray kaz_dualquat_create(double angle, double ax, double ay, double az, double x, double y, double z) {
    const double h = angle / 2;
    const double c = rt::cos(h);
    const double s = rt::sin(h);
    const double rx = ax * s, ry = ay * s, rz = az * s;
    // The last four entries are half of (x, y, z, 0) ⊗ r written out. With angle 0 and translation
    // (2, 0, 0) the dual part is [1, 0, 0, 0].
    return {rx,
            ry,
            rz,
            c,
            0.5 * (x * c + y * rz - z * ry),
            0.5 * (y * c + z * rx - x * rz),
            0.5 * (z * c + x * ry - y * rx),
            0.5 * (-x * rx - y * ry - z * rz)};
}

RealArray kaz_dualquat_create_from_matrix(Reals MIn) {
    const auto m = take<15>(MIn, "kaz_dualquat_create_from_matrix");
    // For a rotation matrix T is 4 rw², so a T near 0 would make the division by S useless; the
    // other branches divide by the largest of the vector components instead. A half turn about x
    // has diagonal 1, -1, -1: T is 0, S is 4 and r becomes [1, 0, 0, 0].
    const double T = 1 + m[0] + m[5] + m[10];
    RealArray r;
    if (rt::greater(T, 0.00001)) {
        const double S = 2 * rt::sqrt(T);
        r = {(m[9] - m[6]) / S, (m[2] - m[8]) / S, (m[4] - m[1]) / S, -0.25 * S};
    } else if (rt::greater(m[0], m[5]) && rt::greater(m[0], m[10])) {
        const double S = 2 * rt::sqrt(1 + m[0] - m[5] - m[10]);
        r = {0.25 * S, (m[4] + m[1]) / S, (m[2] + m[8]) / S, (m[6] - m[9]) / S};
    } else if (rt::greater(m[5], m[10])) {
        const double S = 2 * rt::sqrt(1 + m[5] - m[0] - m[10]);
        r = {(m[4] + m[1]) / S, 0.25 * S, (m[9] + m[6]) / S, (m[8] - m[2]) / S};
    } else {
        const double S = 2 * rt::sqrt(1 + m[10] - m[0] - m[5]);
        r = {(m[2] + m[8]) / S, (m[9] + m[6]) / S, 0.25 * S, (m[1] - m[4]) / S};
    }
    // The first branch yields a negative rw, so its result is flipped here. This must come before
    // the dual part is formed from r: negating r alone afterwards would reverse the translation.
    if (rt::less(r[3], 0)) {
        for (double& e : r) e = -e;
    }
    const double t[4] = {m[12], m[13], m[14], 0};
    const RealArray D = kaz_quat_multiply(t, r);
    return {r[0], r[1], r[2], r[3], D[0] / 2, D[1] / 2, D[2] / 2, D[3] / 2};
}

RealArray kaz_dualquat_create_identity() {
    return {0, 0, 0, 1, 0, 0, 0, 0};
}

RealArray kaz_dualquat_normalize(Reals QIn) {
    std::array<double, 8> spare;
    RealArray Q(8);
    // The kernel works in place, so it gets a copy and the caller's array stays as it was.
    std::copy_n(entries<8>(QIn, spare, "kaz_dualquat_normalize"), 8, Q.data());
    kaz::kernel::dualquat_normalize(Q.data());
    return Q;
}

RealArray kaz_dualquat_get_translation(Reals QIn) {
    const auto [rx, ry, rz, rw, dx, dy, dz, dw] = take<8>(QIn, "kaz_dualquat_get_translation");
    // The vector part of 2 d ⊗ r̄, which undoes the half and the rotation in d.
    return {2 * (-dw * rx + rw * dx + ry * dz - rz * dy), 2 * (-dw * ry + rw * dy + rz * dx - rx * dz),
            2 * (-dw * rz + rw * dz + rx * dy - ry * dx)};
}

RealArray kaz_dualquat_set_translation(Reals QIn, double x, double y, double z) {
    const auto r = take<4>(QIn, "kaz_dualquat_set_translation");
    const double t[4] = {x, y, z, 0};
    const RealArray D = kaz_quat_multiply(t, r);
    return {r[0], r[1], r[2], r[3], D[0] / 2, D[1] / 2, D[2] / 2, D[3] / 2};
}

RealArray kaz_dualquat_get_conjugate(Reals QIn) {
    const auto Q = take<8>(QIn, "kaz_dualquat_get_conjugate");
    return {-Q[0], -Q[1], -Q[2], Q[3], -Q[4], -Q[5], -Q[6], Q[7]};
}

RealArray kaz_dualquat_multiply(Reals AIn, Reals BIn) {
    std::array<double, 8> spareA, spareB;
    const double* A = entries<8>(AIn, spareA, "kaz_dualquat_multiply");
    const double* B = entries<8>(BIn, spareB, "kaz_dualquat_multiply");
    // A fresh array also meets the kernel's condition that out overlaps neither factor.
    RealArray out(8);
    kaz::kernel::dualquat_multiply(A, B, out.data());
    return out;
}

RealArray kaz_dualquat_lerp(Reals AIn, Reals BIn, double t) {
    const auto A = take<8>(AIn, "kaz_dualquat_lerp");
    const auto B = take<8>(BIn, "kaz_dualquat_lerp");
    const double s = 1 - t;
    RealArray out(8);
    for (int i = 0; i < 8; ++i) out[i] = A[i] * s + B[i] * t;
    return out;
}

RealArray kaz_dualquat_transform_vector(Reals QIn, double x, double y, double z) {
    const auto [rx, ry, rz, rw, dx, dy, dz, dw] = take<8>(QIn, "kaz_dualquat_transform_vector");
    // u is r × p + rw p plus the dual vector. Adding d here lets one further cross product with r
    // serve both the rotation and the translation.
    const double ux = ((ry * z - rz * y) + rw * x) + dx;
    const double uy = ((rz * x - rx * z) + rw * y) + dy;
    const double uz = ((rx * y - ry * x) + rw * z) + dz;
    return {x + 2 * ((ry * uz - rz * uy) - dw * rx + dx * rw),
            y + 2 * ((rz * ux - rx * uz) - dw * ry + dy * rw),
            z + 2 * ((rx * uy - ry * ux) - dw * rz + dz * rw)};
}
