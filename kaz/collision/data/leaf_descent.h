#pragma once
// Internal: the descent of the region tree from the root to the leaf that holds a point, and the
// reading of a leaf list in place, shared by the queries and lookups of both storage forms.
#include <cstdint>
#include <optional>

#include <kaz/collision/data/collision_view.h>
#include <kaz/collision/data/region_tree.h>
#include <kaz/runtime/numeric.h>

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

template <class View>
std::optional<std::int64_t> find_leaf(const View& view, double x, double y, double z) {
    return find_leaf([&](std::int64_t i) { return view.value(i); }, view.value_count(), x, y, z);
}

// The leaf that the nearest-surface-point search reads: the leaf holding the point or, when that one
// is empty, the leaf list whose index follows its count (one redirect only).
template <class View>
std::optional<std::int64_t> nearest_leaf(const View& view, double x, double y, double z) {
    std::optional<std::int64_t> leaf = find_leaf(view, x, y, z);
    if (!leaf) return std::nullopt;
    if (!rt::truthy(view.value(*leaf))) {
        if (*leaf + 1 >= view.value_count()) return std::nullopt;
        leaf = to_index(view.value(*leaf + 1));
    }
    return leaf;
}

// The number of entries the leaf list at `index` holds as its count is read (an index inside the
// tree).
template <class View>
std::int64_t leaf_entries(const View& view, std::int64_t index) {
    const std::int64_t count = view.value_count();
    const double stored = view.value(index);
    // A whole count that fits is the count itself; leaf_count takes every other.
    std::int64_t n = stored >= 1 && stored <= static_cast<double>(count - index - 1)
                         ? static_cast<std::int64_t>(stored)
                         : -1;
    if (n < 0 || static_cast<double>(n) != stored) n = leaf_count(stored, index, count);
    return n;
}

// Calls visit(number) for each triangle number that the leaf list at `index` holds, in list order
// (nothing for an index outside the tree). Returns the number of entries.
template <class View, class Visit>
std::int64_t for_each_in_leaf(const View& view, std::int64_t index, Visit&& visit) {
    if (index < 0 || index >= view.value_count()) return 0;
    const std::int64_t n = leaf_entries(view, index);
    view.read_leaf(index, n);
    for (std::int64_t k = 0; k < n; ++k) visit(view.value(index + 1 + k));
    return n;
}

}  // namespace kaz_collision
