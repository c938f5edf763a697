#include "collision/avoid_slope.h"

#include <algorithm>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "collision/collision_forms.h"
#include "collision/share_queue.h"
#include "collision/triangle_nearest_point.h"
#include "runtime/numeric.h"

namespace {

// The triangles already queued from the leaf. A sound tree lists a triangle once a leaf; a damaged one
// that repeats a touching triangle would otherwise queue and push against it once per copy.
class QueuedTriangles {
  public:
    // False when the triangle was queued before.
    bool insert(std::int64_t number) {
        if (set_.empty()) {
            if (std::find(small_.begin(), small_.end(), number) != small_.end()) return false;
            if (small_.size() < kSmall) {
                small_.push_back(number);
                return true;
            }
            set_.insert(small_.begin(), small_.end());
        }
        return set_.insert(number).second;
    }

  private:
    // A few contacts is the usual case, checked without hashing.
    static constexpr std::size_t kSmall = 16;
    std::vector<std::int64_t> small_;
    std::unordered_set<std::int64_t> set_;
};

struct Contact {
    TriangleNearestPoint near;
    double push[3];
    double c;      // max (|push|, 0.00001)
    double share;  // up . push / c
};

bool contact(const double p[3], const kaz::RealArray& tri, double radius, const double up[3], Contact& out) {
    out.near = kaz__collision_triangle_nearest_point(kaz::Reals(p, 3), tri);
    const double len = out.near.offset[3];
    // Written so that a radius that is not a number reaches nothing.
    if (!(len - radius <= rt::kEpsilon) || !rt::greater(len, 0)) return false;
    for (int k = 0; k < 3; ++k) out.push[k] = out.near.point[k] + out.near.offset[k] * radius - p[k];
    out.c = std::max(rt::point_distance_3d(0, 0, 0, out.push[0], out.push[1], out.push[2]), 0.00001);
    out.share = rt::dot_product_3d(up[0], up[1], up[2], out.push[0], out.push[1], out.push[2]) / out.c;
    return true;
}

template <class Form>
kaz::RealArray avoid_slope(const Form& form, double x, double y, double z, double radius, double xup,
                           double yup, double zup, double slopeMin, double slopeMax) {
    const double up[3] = {xup, yup, zup};
    double normal[3] = {0, 0, 1};
    double collided = 0;
    kaz_collision::ShareQueue queue;
    const std::array<double, 3> o = form.origin();
    double p[3] = {x - o[0], y - o[1], z - o[2]};
    const std::vector<double> region = form.region(p[0], p[1], p[2]);
    const int n = static_cast<int>(region.size());

    kaz::RealArray tri;
    Contact hit;
    QueuedTriangles queued;
    for (int i = 0; i < n; ++i) {
        const double number = region[static_cast<std::size_t>(i)];
        if (form.triangle(number, tri) && contact(p, tri, radius, up, hit) &&
            queued.insert(*kaz_collision::to_index(number))) {
            queue.add(i, hit.share);
        }
    }

    bool firstHit = false;
    while (!queue.empty()) {
        const int i = queue.delete_max();
        if (!form.triangle(region[static_cast<std::size_t>(i)], tri) || !contact(p, tri, radius, up, hit)) {
            continue;
        }
        if (!firstHit) {
            for (int k = 0; k < 3; ++k) normal[k] = hit.near.offset[k];
            firstHit = true;
        }
        const double s = hit.share;
        // Only an upward push is turned: dividing by a share of 0 or less (reachable only with a
        // negative bound) would give an infinite or reversed push.
        if (rt::greater(s, 0) && rt::greater(s, slopeMax)) {
            const double c = hit.c / s;
            for (int k = 0; k < 3; ++k) hit.push[k] = up[k] * c;
        } else if (rt::greater(s, 0) && rt::greater(s, slopeMin)) {
            const double c = hit.c / s;
            // Bounds closer than the tolerance could make the amount exceed 1 and overshoot the
            // vertical push.
            const double amount = std::min((s - slopeMin) / (slopeMax - slopeMin), 1.0);
            for (int k = 0; k < 3; ++k) hit.push[k] = rt::lerp(hit.push[k], up[k] * c, amount);
        }
        for (int k = 0; k < 3; ++k) p[k] = p[k] + hit.push[k];
        collided = 1;
    }
    return {o[0] + p[0], o[1] + p[1], o[2] + p[2], normal[0], normal[1], normal[2], collided};
}

}  // namespace

kaz::RealArray kaz_collision_avoid_slope(int model, double x, double y, double z, double radius, double xup,
                                         double yup, double zup, double slopeMin, double slopeMax) {
    const ModelRecord* record = kaz_model_get(model);
    if (record == nullptr || !record->colTriGrid) {
        return kaz__collision_avoid_slope_buffer(model, x, y, z, radius, xup, yup, zup, slopeMin, slopeMax);
    }
    if (const auto form = kaz_collision::list_form(record)) {
        return avoid_slope(*form, x, y, z, radius, xup, yup, zup, slopeMin, slopeMax);
    }
    return {x, y, z, 0, 0, 1, 0};
}

kaz::RealArray kaz__collision_avoid_slope_buffer(int model, double x, double y, double z, double radius,
                                                 double xup, double yup, double zup, double slopeMin,
                                                 double slopeMax) {
    if (const auto form = kaz_collision::buffer_form(kaz_model_get(model))) {
        return avoid_slope(*form, x, y, z, radius, xup, yup, zup, slopeMin, slopeMax);
    }
    return {x, y, z, 0, 0, 1, 0};
}
