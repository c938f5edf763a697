// The nearest-surface-point search as it was written before it was made fast.
#include <cmath>

#include <kaz/runtime/numeric.h>
#include "tests/collision/literal_collision.h"

namespace kaz_literal {
namespace {

template <class Form>
void search(const Form& form, double x, double y, double z, NearestSurfacePoint& caller) {
    const std::array<double, 3> o = form.origin();
    const double edge = form.value(4);
    // Without a cube there is no scale; the answer is the origin, as for a leaf without triangles.
    const double s = edge > 0 && std::isfinite(edge) ? 65535 / edge : 0;
    double best = 99999;
    if (s > 0) {
        const double rel[3] = {x - o[0], y - o[1], z - o[2]};
        const double p[3] = {rel[0] * s, rel[1] * s, rel[2] * s};
        // The tree is descended in its own units and the vertices are scaled as they are read, so the
        // whole search is in one space whatever the edge.
        const std::vector<double> region = detail::nearest_leaf(form, rel[0], rel[1], rel[2]);
        kaz::RealArray tri;
        for (const double number : region) {
            if (!form.triangle(number, tri)) continue;
            for (std::size_t k = 0; k < 9; ++k) tri[k] = tri[k] * s;
            const TriangleNearestPoint near = triangle_nearest_point(kaz::Reals(p, 3), tri);
            const double d =
                rt::point_distance_3d(p[0], p[1], p[2], near.point[0], near.point[1], near.point[2]);
            if (rt::less(d, best)) {
                best = d;
                caller.minX = near.point[0];
                caller.minY = near.point[1];
                caller.minZ = near.point[2];
            }
        }
    }
    caller.returnX = s > 0 ? o[0] + caller.minX / s : o[0];
    caller.returnY = s > 0 ? o[1] + caller.minY / s : o[1];
    caller.returnZ = s > 0 ? o[2] + caller.minZ / s : o[2];
}

}  // namespace

double find_nearest_point(int model, double x, double y, double z, NearestSurfacePoint& caller) {
    caller.minX = caller.minY = caller.minZ = 0;
    const ModelRecord* record = kaz_model_get(model);
    if (const auto form = detail::list_form(record)) {
        search(*form, x, y, z, caller);
    } else if (const auto buffers = detail::buffer_form(record)) {
        search(*buffers, x, y, z, caller);
    } else {
        caller.returnX = caller.returnY = caller.returnZ = 0;
    }
    return 1;
}

}  // namespace kaz_literal
