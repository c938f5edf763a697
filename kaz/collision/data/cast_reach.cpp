#include <kaz/collision/data/cast_reach.h>

#include <algorithm>
#include <bit>
#include <cmath>

#include <kaz/runtime/numeric.h>

// Why a skipped test would have missed.
//
// The test (segment_triangle.h), on doubles s, e, d = fl(e - s) and a triangle T0, T1, T2, n, accepts
// only when den = fl(n . d) is not within 1e-10 of 0, t = fl(fl(n . fl(T0 - s)) / den) lies in
// (1e-10, 1 - 1e-10), and the three edge values E = fl(n . (fl(w - u) x fl(p - u))) of p = fl(s +
// fl(d t)) are at least -1e-10. Write u = 2^-53 and gamma_k = k u / (1 - k u) (each rounded operation
// is exact times (1 + delta), |delta| <= u; a subnormal result adds at most 2^-1075, which the
// absolute terms below cover). All segment coordinates are at most Q, a bound of at least 1, and
// P = max |T_ik|, N = max |n_k|.
//
// 1. p lies near the segment: p_k = (s_k + d_k t (1 + d2))(1 + d3), so p_k is within
//    r_k = u (|s_k| + 2.001 |d_k|) of s_k + d_k t, with 0 < t < 1 for every k. The segment's reach is
//    its box grown by m_k = 32 u (|s_k| + |e_k|) + 32 u Q + 2^-1000 >= r_k, and the slab test
//    intersects, over the axes with |d_k| >= 2^-900, the t for which s_k + d_k t lies in the box grown
//    by m_k. Its computed bounds fl(fl(lo - fl(s + m)) / ...) stand, as points, within
//    u (Q + m) + 3.01 u |lo - s - m| <= 10.1 u Q + 4 u m of the exact ones (boxes lie within 2.001 Q),
//    so they still hold every t whose point lies in the box grown by r_k: m_k leaves room for both.
//
// 2. p lies near the plane n . (x - T0) = 0: with num, den the exact dot products and num_c, den_c
//    the computed ones, n . (p - T0) = (num_c - num) + num_c delta - t (den_c - den) + n . rho, where
//    t den_c = num_c (1 + delta) and rho the rounding of p. |num_c - num| <= gamma_4 sum |n_k| |T0_k -
//    s_k|, |den_c - den| <= gamma_3 sum |n_k d_k|, |num_c delta| <= u |den_c| (t < 1) and t < 1 again:
//    |n . (p - T0)| <= u ||n||_1 (4.01 P + 17.1 Q). Divided by ||n||_2 >= ||n||_1 / sqrt 3, the distance
//    is at most sigma = 8 u P + 32 u Q, whatever den is (only den != 0 is used).
//
// 3. The edge values: each cross component is b_j a_k (1 + theta) - b_k a_j (1 + theta'), |theta| <=
//    gamma_4, and the dot adds gamma_3, so |E - E*| <= gamma_7 N ||b||_1 ||a||_1 for the exact
//    E* = n . (b x a), b = w - u, a = p - u, ||a||_1 <= 3 (Q' + P) with Q' = 1.001 Q + 2^-1000 bounding
//    |p_k|. Acceptance gives E* >= -tau with tau = 1e-10 + 22 u N Lb (Q' + P), Lb the longest edge in
//    the 1-norm.
//
// 4. The region. With K* = n . ((T1 - T0) x (T2 - T0)) > 0, the exact edge values of any point x are
//    K* times its barycentric coordinates (beta_2 = E*_01 / K*, beta_0 = E*_12 / K*,
//    beta_1 = E*_20 / K*; they sum to 1) with respect to T0'', T1'', T2'', the vertices moved along n
//    onto the plane of 2: E* ignores motion along n, since n . (a x n) = 0. So x, the point of that
//    plane below p, has beta_i >= -delta_i, delta_i = tau / K*, and x - T0 = beta_1 v_1 + beta_2 v_2
//    with v_i = T_i'' - T0. Writing beta_i = (1 + D) g_i - delta_i (D = sum delta_i, g_i >= 0 summing
//    to 1), each coordinate of x - T0 lies within [min_i v_ik, max_i v_ik] (v_0 = 0) grown by
//    2 D max_i |v_ik|, and p is within sigma of x. With K_low <= K* (K computed as the test computes
//    edge values, error at most gamma_7 N ||b1||_1 ||b2||_1) D <= 3 tau / K_low; |v_ik| <= ||b_i||_1,
//    and v computed as fl(b - n fl(fl(n . b) / fl(n . n))) is within 17 u max ||b_i||_1 of the exact.
//
// The box is [T0_k + min(0, v1_k, v2_k) - W_k, T0_k + max(0, v1_k, v2_k) + W_k] with
// W_k = generosity (3 D B + sigma + 32 u B + 4 u (|T0_k| + B)), B = max ||b_i||_1 (the last term
// covers the box's own roundings), rounded outward to floats. Where n does not wind the triangle
// counter-clockwise (K_low <= 0) the edge values' sum is negative or near 0 and no box is made.

namespace kaz_collision {

namespace {

constexpr double kU = 0x1p-53;
constexpr double kDouble = std::numeric_limits<double>::infinity();

// The next float toward -infinity or +infinity of a float that is not a number.
float float_step(float f, bool up) {
    if (f == 0)
        return up ? std::numeric_limits<float>::denorm_min() : -std::numeric_limits<float>::denorm_min();
    const auto bits = std::bit_cast<std::uint32_t>(f);
    return std::bit_cast<float>((f > 0) == up ? bits + 1 : bits - 1);
}
float round_down(double v) {
    const float f = static_cast<float>(v);
    return static_cast<double>(f) > v ? float_step(f, false) : f;
}
float round_up(double v) {
    const float f = static_cast<float>(v);
    return static_cast<double>(f) < v ? float_step(f, true) : f;
}

double norm1(const double v[3]) {
    return std::fabs(v[0]) + std::fabs(v[1]) + std::fabs(v[2]);
}

// As the test computes it: n . (b x a).
double triple(const double n[3], const double b[3], const double a[3]) {
    return rt::dot_product_3d(n[0], n[1], n[2], b[1] * a[2] - b[2] * a[1], b[2] * a[0] - b[0] * a[2],
                              b[0] * a[1] - b[1] * a[0]);
}

}  // namespace

ReachBox triangle_reach(const double tri[12], double magnitude, double generosity) {
    const double Q = magnitude;
    if (!(Q >= 1 && Q <= kMaxReachMagnitude) || !(generosity >= 1)) return kReachEverywhere;
    for (int k = 0; k < 12; ++k) {
        if (!std::isfinite(tri[k])) return kReachEverywhere;
    }
    const double* T0 = tri;
    const double* n = tri + 9;
    double P = 0, N = 0;
    for (int k = 0; k < 9; ++k) P = std::max(P, std::fabs(tri[k]));
    for (int k = 0; k < 3; ++k) N = std::max(N, std::fabs(n[k]));
    if (P > kMaxReachMagnitude) return kReachEverywhere;
    const double nn = rt::dot_product_3d(n[0], n[1], n[2], n[0], n[1], n[2]);
    // Below 2^-900 the roundings of the plane distance would not stay relative.
    if (!(nn >= 0x1p-900 && nn < kDouble)) return kReachEverywhere;

    double b[3][3];  // T1 - T0, T2 - T0, and T0 - T2 for the edge bound
    for (int k = 0; k < 3; ++k) {
        b[0][k] = tri[3 + k] - T0[k];
        b[1][k] = tri[6 + k] - T0[k];
    }
    double b12[3], b20[3];
    for (int k = 0; k < 3; ++k) {
        b12[k] = tri[6 + k] - tri[3 + k];
        b20[k] = T0[k] - tri[6 + k];
    }
    const double L1 = norm1(b[0]), L2 = norm1(b[1]);
    const double B = std::max(L1, L2);
    const double Lb = std::max({L1, norm1(b12), norm1(b20)});

    const double K = triple(n, b[0], b[1]);
    const double Klow = K - 16 * kU * N * L1 * L2;
    if (!(Klow > 0 && Klow < kDouble)) return kReachEverywhere;

    const double Qp = 1.001 * Q + 0x1p-1000;
    const double tau = rt::kEpsilon + 22 * kU * N * Lb * (Qp + P);
    const double D = 3 * tau / Klow;
    const double sigma = 8 * kU * P + 32 * kU * Qp;

    double v[2][3];
    for (int i = 0; i < 2; ++i) {
        const double f = rt::dot_product_3d(n[0], n[1], n[2], b[i][0], b[i][1], b[i][2]) / nn;
        for (int k = 0; k < 3; ++k) v[i][k] = b[i][k] - n[k] * f;
    }

    ReachBox box = kReachEverywhere;
    for (int k = 0; k < 3; ++k) {
        const double W = generosity * (3 * D * B + sigma + 32 * kU * B + 4 * kU * (std::fabs(T0[k]) + B));
        const double lo = T0[k] + std::min({0.0, v[0][k], v[1][k]}) - W;
        const double hi = T0[k] + std::max({0.0, v[0][k], v[1][k]}) + W;
        if (!std::isfinite(lo) || !std::isfinite(hi)) return kReachEverywhere;
        // No accepted point lies beyond Q': a side past twice the bound stands for nothing.
        box.lo[k] = lo < -2 * Q ? -kInfinity : round_down(lo);
        box.hi[k] = hi > 2 * Q ? kInfinity : round_up(hi);
    }
    return box;
}

}  // namespace kaz_collision
