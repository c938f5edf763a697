#include <kaz/collision/nearest_surface_point.h>

#include <cmath>

#include <kaz/collision/collision_forms.h>
#include <kaz/collision/data/leaf_descent.h>
#include <kaz/collision/triangle_nearest_point.h>
#include <kaz/runtime/numeric.h>

namespace {

// A triangle's values with its vertices scaled, read where they are used.
template <class Triangle>
struct ScaledTriangle {
    const Triangle& tri;
    double scale;
    double operator[](int k) const { return k < 9 ? tri[k] * scale : tri[k]; }
};

template <class View>
void search(const View& view, double x, double y, double z, NearestSurfacePoint& caller) {
    const std::array<double, 3> o = view.origin();
    const double edge = view.value(4);
    // Without a cube there is no scale; the answer is the origin, as for a leaf without triangles.
    const double s = edge > 0 && std::isfinite(edge) ? 65535 / edge : 0;
    double best = 99999;
    if (s > 0) {
        const double rel[3] = {x - o[0], y - o[1], z - o[2]};
        const double p[3] = {rel[0] * s, rel[1] * s, rel[2] * s};
        // The tree is descended in its own units and the vertices are scaled as they are read, so the
        // whole search is in one space whatever the edge.
        if (const std::optional<std::int64_t> leaf =
                kaz_collision::nearest_leaf(view, rel[0], rel[1], rel[2])) {
            kaz_collision::for_each_in_leaf(view, *leaf, [&](double number) {
                const std::int64_t t = view.triangle_number(number);
                if (t < 0) return;
                const typename View::Triangle tri = view.triangle(t);
                double q[3];
                kaz_collision::nearest_point_on_triangle(p, ScaledTriangle<typename View::Triangle>{tri, s},
                                                         q);
                const double d = rt::point_distance_3d(p[0], p[1], p[2], q[0], q[1], q[2]);
                if (rt::less(d, best)) {
                    best = d;
                    caller.minX = q[0];
                    caller.minY = q[1];
                    caller.minZ = q[2];
                }
            });
        }
    }
    caller.returnX = s > 0 ? o[0] + caller.minX / s : o[0];
    caller.returnY = s > 0 ? o[1] + caller.minY / s : o[1];
    caller.returnZ = s > 0 ? o[2] + caller.minZ / s : o[2];
    view.finish();
}

}  // namespace

double kaz__model_find_nearest_point(int model, double x, double y, double z, NearestSurfacePoint& caller) {
    caller.minX = caller.minY = caller.minZ = 0;
    const ModelRecord* record = kaz_model_get(model);
    if (const auto view = kaz_collision::list_view(record)) {
        search(*view, x, y, z, caller);
    } else if (const auto buffers = kaz_collision::buffer_view(record)) {
        search(*buffers, x, y, z, caller);
    } else {
        caller.returnX = caller.returnY = caller.returnZ = 0;
    }
    return 1;
}
