/*
 * Looks up a point's leaf and copies its list out, through one template for both storage forms.
 */
#include <kaz/collision/region_lookup.h>

#include <cstdint>
#include <optional>

#include <kaz/collision/data/collision_view.h>
#include <kaz/collision/data/leaf_descent.h>

namespace {

template <class View>
std::vector<double> leaf_numbers(const View& view, std::optional<std::int64_t> leaf) {
    std::vector<double> out;
    // Entries are copied as stored, without a check that they name a triangle.
    if (leaf) kaz_collision::for_each_in_leaf(view, *leaf, [&](double number) { out.push_back(number); });
    // Needed without a leaf too; no position was noted then, so nothing moves.
    view.finish();
    return out;
}

}  // namespace

std::vector<double> kaz__collision_get_region(std::span<const double> list, double x, double y, double z) {
    const kaz_collision::ListView view({}, list);
    return leaf_numbers(view, kaz_collision::find_leaf(view, x, y, z));
}

std::vector<double> kaz__collision_get_region_buffer(rt::Buffer buffer, double x, double y, double z) {
    const kaz_collision::BufferView view(rt::Buffer{}, buffer);
    return leaf_numbers(view, kaz_collision::find_leaf(view, x, y, z));
}

std::vector<double> kaz__collision_get_nearest_region(std::span<const double> list, double x, double y,
                                                      double z) {
    const kaz_collision::ListView view({}, list);
    // The redirected index comes back unchecked against the list's size; for_each_in_leaf tests it
    // and yields nothing when it lies outside.
    return leaf_numbers(view, kaz_collision::nearest_leaf(view, x, y, z));
}
