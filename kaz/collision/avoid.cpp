/*
 * Pushes a sphere's centre out of the triangles in one leaf of a model's collision data and picks
 * a normal from the pushes. One template serves both storage forms through a view, working
 * relative to the view's origin and adding it back at the end. The pushes act in turn on one
 * shared centre, so the order of the triangles can change the result.
 */
#include <kaz/collision/avoid.h>

#include <algorithm>

#include <kaz/collision/collision_forms.h>
#include <kaz/collision/data/leaf_descent.h>
#include <kaz/collision/triangle_nearest_point.h>
#include <kaz/runtime/numeric.h>

namespace {

template <class View>
kaz::RealArray avoid(const View& view, double x, double y, double z, double radius, double xup, double yup,
                     double zup) {
    double collided = 0;
    // For a unit up vector the share does not fall below -1 apart from rounding, so even a push
    // straight down can set the normal.
    double best = -1;
    double N[3] = {xup, yup, zup};
    const std::array<double, 3> o = view.origin();
    double p[3] = {x - o[0], y - o[1], z - o[2]};
    if (const std::optional<std::int64_t> leaf = kaz_collision::find_leaf(view, p[0], p[1], p[2])) {
        kaz_collision::for_each_in_leaf(view, *leaf, [&](double number) {
            const std::int64_t t = view.triangle_number(number);
            if (t < 0) return;
            const typename View::Triangle tri = view.triangle(t);
            double q[3];
            kaz_collision::nearest_point_on_triangle(p, tri, q);
            const kaz_collision::Offset off = kaz_collision::offset_from(p, q);
            // Written so that a radius that is not a number reaches nothing.
            if (!(off.length - radius <= rt::kEpsilon) || !rt::greater(off.length, 0)) return;
            collided = 1;
            double push[3];
            // The step leads from the centre to the point at distance radius from q. With q at the
            // origin, the centre at (0, 0, 0.5) and radius 2, push is (0, 0, 1.5).
            for (int k = 0; k < 3; ++k) push[k] = q[k] + off.dir[k] * radius - p[k];
            for (int k = 0; k < 3; ++k) p[k] = p[k] + push[k];
            const double u = rt::dot_product_3d(xup, yup, zup, push[0], push[1], push[2]) /
                             std::max(rt::point_distance_3d(0, 0, 0, push[0], push[1], push[2]), 0.00001);
            // With up (0, 0, 1) a push straight up has share 1 and a sideways push 0, so the first
            // gives the normal whichever comes first.
            if (!rt::less(u, best)) {
                best = u;
                for (int k = 0; k < 3; ++k) N[k] = off.dir[k];
            }
        });
    }
    // Reached whether or not a leaf was found.
    view.finish();
    return {o[0] + p[0], o[1] + p[1], o[2] + p[2], N[0], N[1], N[2], collided};
}

}  // namespace

kaz::RealArray kaz_collision_avoid(int model, double x, double y, double z, double radius, double xup,
                                   double yup, double zup) {
    const ModelRecord* record = kaz_model_get(model);
    if (record == nullptr || !record->colTriGrid) {
        return kaz__collision_avoid_buffer(model, x, y, z, radius, xup, yup, zup);
    }
    if (const auto view = kaz_collision::list_view(record))
        return avoid(*view, x, y, z, radius, xup, yup, zup);
    return {x, y, z, xup, yup, zup, 0};
}

kaz::RealArray kaz__collision_avoid_buffer(int model, double x, double y, double z, double radius, double xup,
                                           double yup, double zup) {
    if (const auto view = kaz_collision::buffer_view(kaz_model_get(model))) {
        return avoid(*view, x, y, z, radius, xup, yup, zup);
    }
    return {x, y, z, xup, yup, zup, 0};
}
