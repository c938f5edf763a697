#pragma once
// Internal: the descent of the region tree from the root to the leaf that holds a point, shared by the
// lookups of both storage forms.
#include <cstdint>
#include <optional>
#include <vector>

#include "collision/collision_forms.h"
#include "collision/region_lookup.h"
#include "runtime/numeric.h"

namespace kaz_collision {

// Descends from the root to the leaf that holds the point and returns the leaf list's index, or
// nullopt for a damaged tree (an index outside it, or no leaf within kMaxRegionDepth levels).
// value(i) reads value i, i below count.
template <class Value>
std::optional<std::int64_t> find_leaf(const Value& value, std::int64_t count, double x, double y, double z) {
    if (count < 8) return std::nullopt;
    double h = value(4);
    double node = value(0);
    for (int depth = 0; rt::truthy(node); ++depth) {
        const std::optional<std::int64_t> block = to_index(node);
        if (depth == kMaxRegionDepth || !block || *block + 7 >= count) return std::nullopt;
        h = h / 2;
        std::int64_t child = *block;
        if (!rt::less(x, h)) {
            x = x - h;
            child += 1;
        }
        if (!rt::less(y, h)) {
            y = y - h;
            child += 2;
        }
        if (!rt::less(z, h)) {
            z = z - h;
            child += 4;
        }
        node = value(child);
    }
    const std::optional<std::int64_t> leaf = to_index(-node);
    if (!leaf || *leaf < 0 || *leaf >= count) return std::nullopt;
    return leaf;
}

// The leaf that the nearest-surface-point search reads: the leaf holding the point or, when that one
// is empty, the leaf list whose index follows its count (one redirect only).
template <class Form>
std::vector<double> nearest_leaf(const Form& form, double x, double y, double z) {
    const auto value = [&](std::int64_t i) { return form.value(i); };
    std::optional<std::int64_t> leaf = find_leaf(value, form.value_count(), x, y, z);
    if (!leaf) return {};
    if (!rt::truthy(form.value(*leaf))) {
        if (*leaf + 1 >= form.value_count()) return {};
        leaf = to_index(form.value(*leaf + 1));
        if (!leaf) return {};
    }
    return form.leaf(*leaf);
}

}  // namespace kaz_collision
