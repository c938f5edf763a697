/*
 * Pushes a sphere out of a model's triangles one after another and returns the new centre, a
 * normal and a hit flag. The entry points choose the unpacked or the buffer data and run the same
 * template over it. Each push moves the centre the next triangle is tested against, so the
 * region's order affects the result.
 */
#include "collision/avoid.h"

#include <algorithm>

#include "collision/collision_forms.h"
#include "collision/triangle_nearest_point.h"
#include "runtime/numeric.h"

namespace {

template <class Form>
kaz::RealArray avoid(const Form& form, double x, double y, double z, double radius, double xup, double yup,
                     double zup) {
    double collided = 0;
    double best = -1;
    double N[3] = {xup, yup, zup};
    const std::array<double, 3> o = form.origin();
    double p[3] = {x - o[0], y - o[1], z - o[2]};
    // Looked up once, for the starting centre; the pushes below do not refresh it.
    const std::vector<double> region = form.region(p[0], p[1], p[2]);
    kaz::RealArray tri;
    for (const double number : region) {
        if (!form.triangle(number, tri)) continue;
        const TriangleNearestPoint near = kaz__collision_triangle_nearest_point(kaz::Reals(p, 3), tri);
        const double len = near.offset[3];
        // Written so that a radius that is not a number reaches nothing.
        if (!(len - radius <= rt::kEpsilon) || !rt::greater(len, 0)) continue;
        collided = 1;
        double push[3];
        // Puts the centre at radius from the nearest point: with that point at 0, offset (0, 0,
        // 1), radius 2 and p at height 1.5, the push is (0, 0, 0.5).
        for (int k = 0; k < 3; ++k) push[k] = near.point[k] + near.offset[k] * radius - p[k];
        for (int k = 0; k < 3; ++k) p[k] = p[k] + push[k];
        // A sphere that just touches has a zero push; the floor on the divisor then makes u 0
        // instead of 0 / 0.
        const double u = rt::dot_product_3d(xup, yup, zup, push[0], push[1], push[2]) /
                         std::max(rt::point_distance_3d(0, 0, 0, push[0], push[1], push[2]), 0.00001);
        // Keeps the normal of the push most along up; on a tie the later triangle wins.
        if (!rt::less(u, best)) {
            best = u;
            for (int k = 0; k < 3; ++k) N[k] = near.offset[k];
        }
    }
    return {o[0] + p[0], o[1] + p[1], o[2] + p[2], N[0], N[1], N[2], collided};
}

}  // namespace

kaz::RealArray kaz_collision_avoid(int model, double x, double y, double z, double radius, double xup,
                                   double yup, double zup) {
    const ModelRecord* record = kaz_model_get(model);
    if (record == nullptr || !record->colTriGrid) {
        return kaz__collision_avoid_buffer(model, x, y, z, radius, xup, yup, zup);
    }
    // A grid without a usable region list gives the unmoved result, not the buffer form's.
    if (const auto form = kaz_collision::list_form(record)) {
        return avoid(*form, x, y, z, radius, xup, yup, zup);
    }
    return {x, y, z, xup, yup, zup, 0};
}

kaz::RealArray kaz__collision_avoid_buffer(int model, double x, double y, double z, double radius, double xup,
                                           double yup, double zup) {
    if (const auto form = kaz_collision::buffer_form(kaz_model_get(model))) {
        return avoid(*form, x, y, z, radius, xup, yup, zup);
    }
    return {x, y, z, xup, yup, zup, 0};
}
