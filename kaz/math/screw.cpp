/*
 * Finds one transform on the screw path between two dualquats. It takes the motion from Q1 to Q2,
 * splits it into axis, angle, pitch and moment, scales angle and pitch by t, rebuilds a dualquat
 * and multiplies it onto Q1.
 */
#include <kaz/math/screw.h>

#include <kaz/math/dualquat.h>
#include <kaz/math/entries.h>
#include <kaz/math/quat.h>
#include <kaz/runtime/numeric.h>

using kaz::RealArray;
using kaz::Reals;
using kaz::detail::take;

RealArray kaz_dualquat_sclerp(Reals Q1In, Reals Q2In, double t) {
    const RealArray Q1(Reals(take<8>(Q1In, "kaz_dualquat_sclerp")));
    RealArray Q2(Reals(take<8>(Q2In, "kaz_dualquat_sclerp")));
    // Q2 and -Q2 are one transform; the near one keeps the relative angle within half a turn.
    if (rt::less(kaz_quat_dot(Q1, Q2), 0)) {
        // All eight entries change sign together; negating the rotation part alone would reverse
        // the translation.
        for (double& e : Q2) e *= -1;
    }
    const RealArray diff = kaz_dualquat_multiply(kaz_dualquat_get_conjugate(Q1), Q2);
    const double vr[3] = {diff[0], diff[1], diff[2]};
    const double vd[3] = {diff[4], diff[5], diff[6]};

    const double l = rt::point_distance_3d(0, 0, 0, vr[0], vr[1], vr[2]);
    if (rt::equal(l, 0)) {
        // No screw axis: the transforms differ by a translation only, which moves evenly with t.
        if (rt::equal(rt::point_distance_3d(0, 0, 0, vd[0], vd[1], vd[2]), 0)) return Q1;
        const double R[8] = {0, 0, 0, 1, vd[0] * t, vd[1] * t, vd[2] * t, 0};
        return kaz_dualquat_multiply(Q1, R);
    }

    const double invR = 1 / l;
    double angle = 2 * rt::arccos(diff[3]);
    // l is the sine of the half angle, and the dual scalar is -pitch / 2 times that sine. For a
    // quarter turn with pitch 4, l is 0.7071 and diff[7] is -1.4142, which gives back 4.
    double pitch = (-2 * diff[7]) * invR;
    double dir[3], moment[3];
    for (int i = 0; i < 3; ++i) dir[i] = vr[i] * invR;
    // Undoes the formula for R[4 + i] below at t = 1, so the two must change together.
    for (int i = 0; i < 3; ++i) moment[i] = (vd[i] - dir[i] * pitch * diff[3] * 0.5) * invR;
    angle = angle * t;
    pitch = pitch * t;

    const double sinAngle = rt::sin(0.5 * angle);
    const double cosAngle = rt::cos(0.5 * angle);
    double R[8];
    for (int i = 0; i < 3; ++i) R[i] = dir[i] * sinAngle;
    R[3] = cosAngle;
    for (int i = 0; i < 3; ++i) R[4 + i] = sinAngle * moment[i] + dir[i] * pitch * 0.5 * cosAngle;
    R[7] = (pitch * -0.5) * sinAngle;
    return kaz_dualquat_multiply(Q1, R);
}
