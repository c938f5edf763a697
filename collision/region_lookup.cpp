/*
 * Looks up the region tree leaf that holds a point and returns its triangle numbers, for list and
 * buffer storage alike. Each lookup wraps its data in a storage form whose triangle part stays
 * empty, because finding and reading a leaf needs only the region values. A damaged tree gives an
 * empty result.
 */
#include "collision/region_lookup.h"

#include <cstdint>
#include <optional>

#include "collision/collision_forms.h"
#include "collision/leaf_descent.h"
#include "runtime/numeric.h"

using kaz_collision::find_leaf;

std::vector<double> kaz__collision_get_region(std::span<const double> list, double x, double y, double z) {
    const kaz_collision::ListForm form{{}, list};
    const auto value = [&](std::int64_t i) { return form.value(i); };
    const std::optional<std::int64_t> leaf = find_leaf(value, form.value_count(), x, y, z);
    return leaf ? form.leaf(*leaf) : std::vector<double>{};
}

std::vector<double> kaz__collision_get_region_buffer(rt::Buffer buffer, double x, double y, double z) {
    // A value takes 4 bytes and a partial one at the end is not counted: 35 bytes hold 8 values.
    const kaz_collision::BufferForm form{{}, buffer, 0, rt::buffer_get_size(buffer) / 4};
    const auto value = [&](std::int64_t i) { return form.value(i); };
    const std::optional<std::int64_t> leaf = find_leaf(value, form.value_count(), x, y, z);
    // The descent only peeks, so the buffer's read position moves here or not at all.
    return leaf ? form.leaf(*leaf) : std::vector<double>{};
}

std::vector<double> kaz__collision_get_nearest_region(std::span<const double> list, double x, double y,
                                                      double z) {
    return kaz_collision::nearest_leaf(kaz_collision::ListForm{{}, list}, x, y, z);
}
