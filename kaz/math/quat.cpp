/*
 * Creates, normalises, multiplies and conjugates quaternions and reads the rotated axes out of
 * them. Each script works on its arguments alone and returns a new value, with no shared state.
 * Since products keep whatever length their factors give them, a caller that needs unit axes from
 * the getters has to normalise first.
 */
#include <kaz/math/quat.h>

#include <algorithm>

#include <kaz/math/dualquat_kernel.h>
#include <kaz/math/entries.h>
#include <kaz/runtime/numeric.h>

using kaz::RealArray;
using kaz::Reals;
using kaz::detail::entries;
using kaz::detail::take;
using rt::sqr;

RealArray kaz_quat_create(double angle, double x, double y, double z) {
    const double h = angle / 2;
    const double s = rt::sin(h);
    const double c = rt::cos(h);
    return {x * s, y * s, z * s, c};
}

RealArray kaz_quat_normalize(Reals qIn) {
    const auto q = take<4>(qIn, "kaz_quat_normalize");
    const double l = rt::sqrt(sqr(q[0]) + sqr(q[1]) + sqr(q[2]) + sqr(q[3]));
    // Returning here keeps the reciprocal below from dividing by zero.
    if (!rt::greater(l, 0)) return {1, 0, 0, 0};
    const double k = 1 / l;
    return {q[0] * k, q[1] * k, q[2] * k, q[3] * k};
}

RealArray kaz_quat_multiply(Reals aIn, Reals bIn) {
    std::array<double, 4> spareA, spareB;
    const double* a = entries<4>(aIn, spareA, "kaz_quat_multiply");
    const double* b = entries<4>(bIn, spareB, "kaz_quat_multiply");
    RealArray out(4);
    kaz::kernel::quat_multiply(a, b, out.data());
    return out;
}

RealArray kaz_quat_get_to(Reals qIn) {
    // A quarter turn about z has z² = w² = 0.5 and z * w = 0.5, so the result is [0, 1, 0]: x has
    // turned to y.
    const auto [x, y, z, w] = take<4>(qIn, "kaz_quat_get_to");
    return {sqr(w) + sqr(x) - sqr(y) - sqr(z), 2 * (x * y + z * w), 2 * (x * z - y * w)};
}

RealArray kaz_quat_get_si(Reals qIn) {
    const auto [x, y, z, w] = take<4>(qIn, "kaz_quat_get_si");
    return {2 * (x * y - z * w), sqr(w) - sqr(x) + sqr(y) - sqr(z), 2 * (y * z + x * w)};
}

RealArray kaz_quat_get_up(Reals qIn) {
    const auto [x, y, z, w] = take<4>(qIn, "kaz_quat_get_up");
    return {2 * (x * z + y * w), 2 * (y * z - x * w), sqr(w) - sqr(x) - sqr(y) + sqr(z)};
}

double kaz_quat_dot(Reals aIn, Reals bIn) {
    const auto a = take<4>(aIn, "kaz_quat_dot");
    const auto b = take<4>(bIn, "kaz_quat_dot");
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
}

RealArray kaz_quat_get_conjugate(Reals q) {
    // The whole argument is copied, so a longer array keeps its further entries.
    RealArray out(q.first(std::min(q.size(), RealArray::kCapacity)));
    // Fewer than four entries would leave entry 3 outside out's size, so the copy is rebuilt
    // padded: [1, 2] becomes [1, 2, 0, 0] before the sign change.
    if (out.size() < 4) out = RealArray(Reals(take<4>(q, "kaz_quat_get_conjugate")));
    out[3] = -out[3];
    return out;
}
