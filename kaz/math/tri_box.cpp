/*
 * Decides whether a triangle and a box overlap by looking for an axis on which their projections
 * are apart. The triangle is first moved so that the box is centred on the origin, which makes
 * each box interval symmetric. Nine edge axes, three box axes and the triangle's plane follow, and
 * the first separation found returns 0.
 */
#include <kaz/math/tri_box.h>

#include <algorithm>
#include <cmath>

#include <kaz/math/entries.h>
#include <kaz/runtime/numeric.h>

using kaz::Reals;
using kaz::detail::take;

namespace {

struct Vec3 {
    double x, y, z;
};

Vec3 minus(const Vec3& a, const Vec3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

// The triangle's interval [min(pa, pb), max(pa, pb)] misses the box's [-rad, rad].
bool separates(double pa, double pb, double rad) {
    return rt::greater(std::min(pa, pb), rad) || rt::less(std::max(pa, pb), -rad);
}

}  // namespace

double kaz_tri_box_intersection(double cx, double cy, double cz, double hx, double hy, double hz,
                                Reals triVerts) {
    const auto tv = take<9>(triVerts, "kaz_tri_box_intersection");
    const Vec3 c{cx, cy, cz};
    const Vec3 h{hx, hy, hz};
    const Vec3 v0 = minus({tv[0], tv[1], tv[2]}, c);
    const Vec3 v1 = minus({tv[3], tv[4], tv[5]}, c);
    const Vec3 v2 = minus({tv[6], tv[7], tv[8]}, c);
    const Vec3 e0 = minus(v1, v0);
    const Vec3 e1 = minus(v2, v1);
    const Vec3 e2 = minus(v0, v2);

    // The edge axes e × x, e × y, e × z, each projecting the two vertices that bound the triangle
    // along it (the third projects onto one of them).
    const auto ax = [](const Vec3& e, const Vec3& v) { return e.z * v.y - e.y * v.z; };
    const auto ay = [](const Vec3& e, const Vec3& v) { return -e.z * v.x + e.x * v.z; };
    const auto az = [](const Vec3& e, const Vec3& v) { return e.y * v.x - e.x * v.y; };
    // Half the box's width along the edge axis, which needs absolute edge components. The axes are
    // not normalised, but vertices and radius scale alike, so the comparison holds. For fe (1, 2,
    // 3) and half extents 1, radX is 3 + 2 = 5.
    const auto radX = [&](const Vec3& fe) { return fe.z * h.y + fe.y * h.z; };
    const auto radY = [&](const Vec3& fe) { return fe.z * h.x + fe.x * h.z; };
    const auto radZ = [&](const Vec3& fe) { return fe.y * h.x + fe.x * h.y; };
    const auto absolute = [](const Vec3& e) { return Vec3{std::fabs(e.x), std::fabs(e.y), std::fabs(e.z)}; };

    Vec3 fe = absolute(e0);
    // v0 and v1 differ by e0, which is perpendicular to this axis, so they project alike and v0
    // with v2 gives the full interval. Each later pair likewise takes one end of its edge and the
    // opposite vertex.
    if (separates(ax(e0, v0), ax(e0, v2), radX(fe))) return 0;
    if (separates(ay(e0, v0), ay(e0, v2), radY(fe))) return 0;
    if (separates(az(e0, v1), az(e0, v2), radZ(fe))) return 0;
    // The radius functions take fe, so it must be renewed for each edge before its three tests.
    fe = absolute(e1);
    if (separates(ax(e1, v0), ax(e1, v2), radX(fe))) return 0;
    if (separates(ay(e1, v0), ay(e1, v2), radY(fe))) return 0;
    if (separates(az(e1, v0), az(e1, v1), radZ(fe))) return 0;
    fe = absolute(e2);
    if (separates(ax(e2, v0), ax(e2, v1), radX(fe))) return 0;
    if (separates(ay(e2, v0), ay(e2, v1), radY(fe))) return 0;
    if (separates(az(e2, v1), az(e2, v2), radZ(fe))) return 0;

    // The box axes: the triangle's bounding box against the box.
    const auto missesAxis = [](double a, double b, double c, double half) {
        return rt::greater(std::min({a, b, c}), half) || rt::less(std::max({a, b, c}), -half);
    };
    if (missesAxis(v0.x, v1.x, v2.x, h.x)) return 0;
    if (missesAxis(v0.y, v1.y, v2.y, h.y)) return 0;
    if (missesAxis(v0.z, v1.z, v2.z, h.z)) return 0;

    // The triangle's plane against the box corners lowest and highest along its normal.
    const Vec3 normal{e0.y * e1.z - e0.z * e1.y, e0.z * e1.x - e0.x * e1.z, e0.x * e1.y - e0.y * e1.x};
    const double d = -rt::dot_product_3d(normal.x, normal.y, normal.z, v0.x, v0.y, v0.z);
    // Picks the corner coordinate that lies lowest along the normal; vmax is the opposite corner.
    // For normal (0, 0, 2), half extents 1 and v0.z = 3, d is -6 and the highest corner gives 2 -
    // 6 = -4, so the plane misses the box.
    const auto low = [](double n, double half) { return rt::greater(n, 0) ? -half : half; };
    const Vec3 vmin{low(normal.x, h.x), low(normal.y, h.y), low(normal.z, h.z)};
    const Vec3 vmax{-vmin.x, -vmin.y, -vmin.z};
    if (rt::greater(rt::dot_product_3d(normal.x, normal.y, normal.z, vmin.x, vmin.y, vmin.z) + d, 0))
        return 0;
    // A zero normal makes both sums 0, so a degenerate triangle that passed the earlier tests ends
    // here with 1.
    if (!rt::less(rt::dot_product_3d(normal.x, normal.y, normal.z, vmax.x, vmax.y, vmax.z) + d, 0)) return 1;
    return 0;
}
