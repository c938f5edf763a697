#include <kaz/collision/avoid_slope.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include <kaz/collision/collision_forms.h>
#include <kaz/collision/data/leaf_descent.h>
#include <kaz/collision/scratch_list.h>
#include <kaz/collision/share_queue.h>
#include <kaz/collision/triangle_nearest_point.h>
#include <kaz/runtime/numeric.h>

namespace {

using kaz_collision::ScratchList;

// The triangles already queued from the leaf. A sound tree lists a triangle once a leaf; a damaged one
// that repeats a touching triangle would otherwise queue and push against it once per copy.
class QueuedTriangles {
  public:
    explicit QueuedTriangles(std::vector<std::int64_t>& spill) : sorted_(spill) {}
    // False when the triangle was queued before.
    bool insert(std::int64_t number) {
        const std::size_t n = sorted_.size();
        std::size_t at = 0;
        if (n <= kLinear) {
            // A few contacts is the usual case, searched without halving.
            while (at < n && sorted_[at] < number) ++at;
        } else {
            at = static_cast<std::size_t>(std::lower_bound(sorted_.data(), sorted_.data() + n, number) -
                                          sorted_.data());
        }
        if (at < n && sorted_[at] == number) return false;
        sorted_.insert(at, number);
        return true;
    }

  private:
    static constexpr std::size_t kLinear = 16;
    ScratchList<std::int64_t, 32> sorted_;
};

// Room for the rare long lists, kept by each thread for its next query.
struct LongLists {
    std::vector<std::int64_t> queued;
    kaz_collision::ShareQueue::Storage queue;
};
LongLists& long_lists() {
    static thread_local LongLists lists;
    return lists;
}

struct Contact {
    double q[3];
    kaz_collision::Offset offset;
    double push[3];
    double c;      // max (|push|, 0.00001)
    double share;  // up . push / c
};

template <class Triangle>
bool contact(const double p[3], const Triangle& tri, double radius, const double up[3], Contact& out) {
    kaz_collision::nearest_point_on_triangle(p, tri, out.q);
    out.offset = kaz_collision::offset_from(p, out.q);
    const double len = out.offset.length;
    // Written so that a radius that is not a number reaches nothing.
    if (!(len - radius <= rt::kEpsilon) || !rt::greater(len, 0)) return false;
    for (int k = 0; k < 3; ++k) out.push[k] = out.q[k] + out.offset.dir[k] * radius - p[k];
    out.c = std::max(rt::point_distance_3d(0, 0, 0, out.push[0], out.push[1], out.push[2]), 0.00001);
    out.share = rt::dot_product_3d(up[0], up[1], up[2], out.push[0], out.push[1], out.push[2]) / out.c;
    return true;
}

template <class View>
kaz::RealArray avoid_slope(const View& view, double x, double y, double z, double radius, double xup,
                           double yup, double zup, double slopeMin, double slopeMax) {
    const double up[3] = {xup, yup, zup};
    double normal[3] = {0, 0, 1};
    double collided = 0;
    LongLists& lists = long_lists();
    kaz_collision::ShareQueue queue(lists.queue);
    const std::array<double, 3> o = view.origin();
    double p[3] = {x - o[0], y - o[1], z - o[2]};
    // The leaf's entries are read in place: entry i is value first + i.
    const std::optional<std::int64_t> leaf = kaz_collision::find_leaf(view, p[0], p[1], p[2]);
    const std::int64_t first = leaf ? *leaf + 1 : 0;

    Contact hit;
    if (leaf) {
        QueuedTriangles queued(lists.queued);
        int i = 0;
        kaz_collision::for_each_in_leaf(view, *leaf, [&](double number) {
            const std::int64_t t = view.triangle_number(number);
            if (t >= 0 && contact(p, view.triangle(t), radius, up, hit) && queued.insert(t))
                queue.add(i, hit.share);
            ++i;
        });
    }

    bool firstHit = false;
    while (!queue.empty()) {
        const int i = queue.delete_max();
        const std::int64_t t = view.triangle_number(view.value(first + i));
        if (t < 0 || !contact(p, view.triangle(t), radius, up, hit)) continue;
        if (!firstHit) {
            for (int k = 0; k < 3; ++k) normal[k] = hit.offset.dir[k];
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
    view.finish();
    return {o[0] + p[0], o[1] + p[1], o[2] + p[2], normal[0], normal[1], normal[2], collided};
}

}  // namespace

kaz::RealArray kaz_collision_avoid_slope(int model, double x, double y, double z, double radius, double xup,
                                         double yup, double zup, double slopeMin, double slopeMax) {
    const ModelRecord* record = kaz_model_get(model);
    if (record == nullptr || !record->colTriGrid) {
        return kaz__collision_avoid_slope_buffer(model, x, y, z, radius, xup, yup, zup, slopeMin, slopeMax);
    }
    if (const auto view = kaz_collision::list_view(record)) {
        return avoid_slope(*view, x, y, z, radius, xup, yup, zup, slopeMin, slopeMax);
    }
    return {x, y, z, 0, 0, 1, 0};
}

kaz::RealArray kaz__collision_avoid_slope_buffer(int model, double x, double y, double z, double radius,
                                                 double xup, double yup, double zup, double slopeMin,
                                                 double slopeMax) {
    if (const auto view = kaz_collision::buffer_view(kaz_model_get(model))) {
        return avoid_slope(*view, x, y, z, radius, xup, yup, zup, slopeMin, slopeMax);
    }
    return {x, y, z, 0, 0, 1, 0};
}
