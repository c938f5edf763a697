// Slope-aware sphere avoidance as it was written before it was made fast, with its copy of the
// runtime's priority queue.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_set>
#include <vector>

#include <kaz/runtime/numeric.h>
#include "tests/collision/literal_collision.h"

namespace kaz_literal {
namespace {

class ShareQueue {
  public:
    void add(int value, double priority) {
        entries_.push_back({value, priority});
        built_ = false;
    }
    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }

    int delete_max() {
        std::size_t best = 0;
        if (!built_ && entries_.size() <= kScanLimit) {
            for (std::size_t i = 1; i < entries_.size(); ++i) {
                if (replaces(entries_[i].priority, entries_[best].priority)) best = i;
            }
            const int value = entries_[best].value;
            entries_[best] = entries_.back();
            entries_.pop_back();
            return value;
        }
        if (!built_) build();
        for (std::size_t next = first_above(1, 0, leaves_, 1, entries_[0].priority); next != kNone;
             next = first_above(1, 0, leaves_, best + 1, entries_[best].priority)) {
            best = next;
        }
        const int value = entries_[best].value;
        const std::size_t last = entries_.size() - 1;
        entries_[best] = entries_[last];
        entries_.pop_back();
        set(best, best < last ? key(entries_[best].priority) : kRemoved);
        if (best < last) set(last, kRemoved);
        return value;
    }

  private:
    struct Entry {
        int value;
        double priority;
    };
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    // Queues this short (the usual few contacts) are scanned directly; the tree would cost more.
    static constexpr std::size_t kScanLimit = 32;
    static constexpr double kRemoved = -std::numeric_limits<double>::infinity();

    // A priority that is not a number never replaces a best, like -infinity; keeping it out of the
    // maxima keeps them ordered.
    static double key(double priority) { return std::isnan(priority) ? kRemoved : priority; }
    // The scan's test. Subtracting a fixed best keeps the order of the values, so a subtree whose
    // maximum fails it holds no value that passes.
    static bool replaces(double value, double best) { return value - best > 1e-8; }

    void build() {
        leaves_ = std::bit_ceil(entries_.size());
        tree_.assign(2 * leaves_, kRemoved);
        for (std::size_t i = 0; i < entries_.size(); ++i) tree_[leaves_ + i] = key(entries_[i].priority);
        for (std::size_t node = leaves_ - 1; node >= 1; --node) {
            tree_[node] = std::max(tree_[2 * node], tree_[2 * node + 1]);
        }
        built_ = true;
    }
    void set(std::size_t position, double k) {
        std::size_t node = leaves_ + position;
        tree_[node] = k;
        for (node /= 2; node >= 1; node /= 2) tree_[node] = std::max(tree_[2 * node], tree_[2 * node + 1]);
    }
    // The first stored position at or after `from` whose priority replaces `best`, searching the
    // subtree `node` that covers positions lo to hi - 1.
    std::size_t first_above(std::size_t node, std::size_t lo, std::size_t hi, std::size_t from,
                            double best) const {
        if (hi <= from || !replaces(tree_[node], best)) return kNone;
        if (hi - lo == 1) return lo;
        const std::size_t mid = lo + (hi - lo) / 2;
        const std::size_t left = first_above(2 * node, lo, mid, from, best);
        return left != kNone ? left : first_above(2 * node + 1, mid, hi, from, best);
    }

    std::vector<Entry> entries_;  // in stored order
    std::vector<double> tree_;    // tree_[1] is the root; leaf i at leaves_ + i
    std::size_t leaves_ = 0;
    bool built_ = false;
};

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
    out.near = triangle_nearest_point(kaz::Reals(p, 3), tri);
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
    ShareQueue queue;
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
            queued.insert(*detail::to_index(number))) {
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

kaz::RealArray avoid_slope(int model, double x, double y, double z, double radius, double xup, double yup,
                           double zup, double slopeMin, double slopeMax) {
    const ModelRecord* record = kaz_model_get(model);
    if (record == nullptr || !record->colTriGrid) {
        return avoid_slope_buffer(model, x, y, z, radius, xup, yup, zup, slopeMin, slopeMax);
    }
    if (const auto form = detail::list_form(record)) {
        return avoid_slope(*form, x, y, z, radius, xup, yup, zup, slopeMin, slopeMax);
    }
    return {x, y, z, 0, 0, 1, 0};
}

kaz::RealArray avoid_slope_buffer(int model, double x, double y, double z, double radius, double xup,
                                  double yup, double zup, double slopeMin, double slopeMax) {
    if (const auto form = detail::buffer_form(kaz_model_get(model))) {
        return avoid_slope(*form, x, y, z, radius, xup, yup, zup, slopeMin, slopeMax);
    }
    return {x, y, z, 0, 0, 1, 0};
}

}  // namespace kaz_literal
