// Sphere avoidance and the nearest point of a triangle as they were written before they were made
// fast.
#include <algorithm>

#include <kaz/math/vector.h>
#include <kaz/runtime/numeric.h>
#include "tests/collision/literal_collision.h"

namespace kaz_literal {
namespace {

template <class Form>
kaz::RealArray avoid(const Form& form, double x, double y, double z, double radius, double xup, double yup,
                     double zup) {
    double collided = 0;
    double best = -1;
    double N[3] = {xup, yup, zup};
    const std::array<double, 3> o = form.origin();
    double p[3] = {x - o[0], y - o[1], z - o[2]};
    const std::vector<double> region = form.region(p[0], p[1], p[2]);
    kaz::RealArray tri;
    for (const double number : region) {
        if (!form.triangle(number, tri)) continue;
        const TriangleNearestPoint near = triangle_nearest_point(kaz::Reals(p, 3), tri);
        const double len = near.offset[3];
        // Written so that a radius that is not a number reaches nothing.
        if (!(len - radius <= rt::kEpsilon) || !rt::greater(len, 0)) continue;
        collided = 1;
        double push[3];
        for (int k = 0; k < 3; ++k) push[k] = near.point[k] + near.offset[k] * radius - p[k];
        for (int k = 0; k < 3; ++k) p[k] = p[k] + push[k];
        const double u = rt::dot_product_3d(xup, yup, zup, push[0], push[1], push[2]) /
                         std::max(rt::point_distance_3d(0, 0, 0, push[0], push[1], push[2]), 0.00001);
        if (!rt::less(u, best)) {
            best = u;
            for (int k = 0; k < 3; ++k) N[k] = near.offset[k];
        }
    }
    return {o[0] + p[0], o[1] + p[1], o[2] + p[2], N[0], N[1], N[2], collided};
}

}  // namespace

TriangleNearestPoint triangle_nearest_point(kaz::Reals pIn, kaz::Reals triIn) {
    // Missing entries of a short argument read as 0 rather than past its end.
    double p[3] = {}, tri[12] = {};
    for (std::size_t i = 0; i < 3 && i < pIn.size(); ++i) p[i] = pIn[i];
    for (std::size_t i = 0; i < 12 && i < triIn.size(); ++i) tri[i] = triIn[i];
    const double nx = tri[9], ny = tri[10], nz = tri[11];

    TriangleNearestPoint out;
    double rx = 0, ry = 0, rz = 0;
    bool onEdge = false;
    for (int j = 0; j < 9 && !onEdge; j += 3) {
        const int k = (j + 3) % 9;
        rx = p[0] - tri[j], ry = p[1] - tri[j + 1], rz = p[2] - tri[j + 2];
        const double ex = tri[k] - tri[j], ey = tri[k + 1] - tri[j + 1], ez = tri[k + 2] - tri[j + 2];
        const double cx = rz * ey - ry * ez, cy = rx * ez - rz * ex, cz = ry * ex - rx * ey;
        const double s = rt::dot_product_3d(cx, cy, cz, nx, ny, nz);
        if (rt::less(s, 0)) {
            const double ee = rt::sqr(ex) + rt::sqr(ey) + rt::sqr(ez);
            // An edge short enough for e . e to underflow can still be "outside" for a huge offset.
            const double t = ee > 0 ? rt::median({rt::dot_product_3d(ex, ey, ez, rx, ry, rz) / ee, 0, 1}) : 0;
            out.point = {tri[j] + ex * t, tri[j + 1] + ey * t, tri[j + 2] + ez * t};
            onEdge = true;
        }
    }
    if (!onEdge) {
        // r is p - C, from the last edge tried (C to A).
        const double d = rx * nx + ry * ny + rz * nz;
        out.point = {p[0] - nx * d, p[1] - ny * d, p[2] - nz * d};
    }
    out.offset =
        kaz_vector_normalize(kaz::RealArray{p[0] - out.point[0], p[1] - out.point[1], p[2] - out.point[2]});
    return out;
}

kaz::RealArray avoid(int model, double x, double y, double z, double radius, double xup, double yup,
                     double zup) {
    const ModelRecord* record = kaz_model_get(model);
    if (record == nullptr || !record->colTriGrid) return avoid_buffer(model, x, y, z, radius, xup, yup, zup);
    if (const auto form = detail::list_form(record)) return avoid(*form, x, y, z, radius, xup, yup, zup);
    return {x, y, z, xup, yup, zup, 0};
}

kaz::RealArray avoid_buffer(int model, double x, double y, double z, double radius, double xup, double yup,
                            double zup) {
    if (const auto form = detail::buffer_form(kaz_model_get(model))) {
        return avoid(*form, x, y, z, radius, xup, yup, zup);
    }
    return {x, y, z, xup, yup, zup, 0};
}

}  // namespace kaz_literal
