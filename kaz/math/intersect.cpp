/*
 * Finds where a line meets a plane, a sphere or a triangle, giving the point or nullopt. Each
 * function solves for a parameter t along the direction, rejects what lies out of range and then
 * steps from the start by t. For the plane and triangle t is a fraction of the segment; for the
 * sphere it is a distance along a ray with no far limit.
 */
#include <kaz/math/intersect.h>

#include <kaz/math/entries.h>
#include <kaz/runtime/numeric.h>

using kaz::RealArray;
using kaz::Reals;
using kaz::detail::take;
using rt::sqr;

std::optional<RealArray> kaz_line_plane_intersection(Reals lineStart, Reals lineEnd, Reals planePos,
                                                     Reals planeN) {
    const auto S = take<3>(lineStart, "kaz_line_plane_intersection");
    const auto E = take<3>(lineEnd, "kaz_line_plane_intersection");
    const auto P = take<3>(planePos, "kaz_line_plane_intersection");
    const auto n = take<3>(planeN, "kaz_line_plane_intersection");
    const double dir[3] = {E[0] - S[0], E[1] - S[1], E[2] - S[2]};
    const double dp = dir[0] * n[0] + dir[1] * n[1] + dir[2] * n[2];
    if (rt::equal(dp, 0)) return std::nullopt;
    // The length of n cancels, so it need not be unit. From z = 0 to z = 10 with the plane at z =
    // 4, t is 40 / 100 for n = (0, 0, 10).
    const double t = ((P[0] - S[0]) * n[0] + (P[1] - S[1]) * n[1] + (P[2] - S[2]) * n[2]) / dp;
    if (rt::less(t, 0) || rt::greater(t, 1)) return std::nullopt;
    return RealArray{S[0] + dir[0] * t, S[1] + dir[1] * t, S[2] + dir[2] * t};
}

std::optional<RealArray> kaz_line_sphere_intersection2(double cx, double cy, double cz, double r, double ox,
                                                       double oy, double oz, double dx, double dy,
                                                       double dz) {
    const double Lx = cx - ox, Ly = cy - oy, Lz = cz - oz;
    const double tca = Lx * dx + Ly * dy + Lz * dz;
    // d2 is r² less the squared distance from the centre to the line, which holds only for a unit
    // direction. With the centre 5 ahead and r = 2, tca is 5, d2 is 4 and t is 3.
    const double d2 = sqr(tca) + sqr(r) - sqr(Lx) - sqr(Ly) - sqr(Lz);
    if (rt::less(d2, 0)) return std::nullopt;
    // A grazing d2 just below 0 counts as 0 rather than reaching sqrt's error report.
    const double thc = d2 > 0 ? rt::sqrt(d2) : 0.0;
    double t;
    // The nearer crossing lies behind the origin, so the farther one is taken; if that is behind
    // too, there is no hit.
    if (rt::less(tca, thc)) {
        t = tca + thc;
        if (rt::less(t, 0)) return std::nullopt;
    } else {
        t = tca - thc;
    }
    return RealArray{ox + dx * t, oy + dy * t, oz + dz * t};
}

std::optional<RealArray> kaz_line_triangle_intersection(Reals lineStart, Reals lineEnd, Reals triangle) {
    const auto S = take<3>(lineStart, "kaz_line_triangle_intersection");
    const auto E = take<3>(lineEnd, "kaz_line_triangle_intersection");
    const auto tri = take<12>(triangle, "kaz_line_triangle_intersection");
    const double nx = tri[9], ny = tri[10], nz = tri[11];
    const double dx = E[0] - S[0], dy = E[1] - S[1], dz = E[2] - S[2];
    const double dp = rt::dot_product_3d(nx, ny, nz, dx, dy, dz);
    if (rt::equal(dp, 0)) return std::nullopt;
    const double t = rt::dot_product_3d(nx, ny, nz, tri[0] - S[0], tri[1] - S[1], tri[2] - S[2]) / dp;
    // Both ends are excluded: t must lie strictly inside, beyond the tolerance.
    if (!rt::greater(t, 0) || !rt::less(t, 1)) return std::nullopt;
    const RealArray p{S[0] + dx * t, S[1] + dy * t, S[2] + dz * t};
    // The point must lie on the inner side of each edge, judged against the stored normal, so the
    // corners must run counter-clockwise around it. The index j wraps from the third corner to the
    // first.
    for (int i = 0; i < 9; i += 3) {
        const int j = (i + 3) % 9;
        const double ax = p[0] - tri[i], ay = p[1] - tri[i + 1], az = p[2] - tri[i + 2];
        const double ex = tri[j] - tri[i], ey = tri[j + 1] - tri[i + 1], ez = tri[j + 2] - tri[i + 2];
        const double cx = ey * az - ez * ay, cy = ez * ax - ex * az, cz = ex * ay - ey * ax;
        if (rt::less(rt::dot_product_3d(cx, cy, cz, nx, ny, nz), 0)) return std::nullopt;
    }
    return p;
}
