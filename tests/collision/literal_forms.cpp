// The two storage forms as the literal queries read them (a copy of the collision code before it
// was made fast): value by value, every leaf copied into a vector. They check the views the fast
// queries read in place (kaz/collision/collision_view.h), and the plain region lookup (find_leaf
// with region, leaf and nearest_leaf) checks kaz/collision/region_lookup.cpp, which reads through
// those views. A triangle is read by the library's own triangle access
// (kaz/collision/triangle_access.h), which was never rewritten.
#include <cmath>

#include <kaz/collision/triangle_access.h>
#include <kaz/runtime/numeric.h>
#include "tests/collision/literal_collision.h"

namespace kaz_literal::detail {

namespace {

constexpr int kTriangleBytes = 48;
constexpr int kHeaderValues = 8;
constexpr int kMaxRegionDepth = 128;

// The descent driven by the plain value reads below; the fast queries and region lookups descend
// through views that read in place.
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

}  // namespace

// The form before collision_view.h's (a range test and a cast, without fabs and trunc).
std::optional<std::int64_t> to_index(double v) {
    if (!(std::fabs(v) < 2147483648.0)) return std::nullopt;
    return static_cast<std::int64_t>(std::trunc(v));
}

// Every count through the tolerant rule; the fast leaf reads take a whole count that fits directly.
std::int64_t leaf_count(double count, std::int64_t index, std::int64_t valueCount) {
    const std::int64_t room = valueCount - index - 1;
    std::int64_t n = 0;
    if (!rt::greater(count, 0)) return 0;
    const double whole = std::ceil(count - rt::kEpsilon);
    n = whole < static_cast<double>(room) ? static_cast<std::int64_t>(whole) : room;
    return n < 0 ? 0 : n;
}

bool ListForm::triangle(double number, kaz::RealArray& out) const {
    const std::optional<std::int64_t> i = to_index(number);
    if (!i || *i < 0 || *i >= static_cast<std::int64_t>(grid.size())) return false;
    out = kaz__collision_get_triangle(grid, static_cast<double>(*i));
    return true;
}

std::vector<double> ListForm::region(double x, double y, double z) const {
    const auto v = [&](std::int64_t i) { return value(i); };
    const std::optional<std::int64_t> l = find_leaf(v, value_count(), x, y, z);
    return l ? leaf(*l) : std::vector<double>{};
}

std::vector<double> ListForm::leaf(std::int64_t index) const {
    std::vector<double> out;
    if (index < 0 || index >= value_count()) return out;
    const std::int64_t n = leaf_count(value(index), index, value_count());
    out.reserve(static_cast<std::size_t>(n));
    for (std::int64_t i = 0; i < n; ++i) out.push_back(value(index + 1 + i));
    return out;
}

double BufferForm::value(std::int64_t i) const {
    return rt::buffer_peek(regions, static_cast<int>(4 * i), rt::buffer_f32);
}

std::array<double, 3> BufferForm::origin() const {
    rt::buffer_seek(regions, rt::buffer_seek_start, 4);
    std::array<double, 3> o{};
    for (double& v : o) v = rt::buffer_read(regions, rt::buffer_f32);
    return o;
}

bool BufferForm::triangle(double number, kaz::RealArray& out) const {
    const std::optional<std::int64_t> i = to_index(number);
    if (!i || *i < 0 || *i >= triangleCount) return false;
    out = kaz__collision_get_triangle_buffer(triangles, static_cast<double>(*i));
    return true;
}

std::vector<double> BufferForm::region(double x, double y, double z) const {
    const auto v = [&](std::int64_t i) { return value(i); };
    const std::optional<std::int64_t> l = find_leaf(v, value_count(), x, y, z);
    return l ? leaf(*l) : std::vector<double>{};
}

std::vector<double> BufferForm::leaf(std::int64_t index) const {
    std::vector<double> out;
    if (index < 0 || index >= value_count()) return out;
    rt::buffer_seek(regions, rt::buffer_seek_start, static_cast<int>(4 * index));
    const double count = rt::buffer_read(regions, rt::buffer_f32);
    const std::int64_t n = leaf_count(count, index, value_count());
    out.reserve(static_cast<std::size_t>(n));
    for (std::int64_t i = 0; i < n; ++i) out.push_back(rt::buffer_read(regions, rt::buffer_f32));
    return out;
}

std::optional<ListForm> list_form(const ModelRecord* model) {
    if (model == nullptr || !model->colTriGrid || !model->colRegionList) return std::nullopt;
    if (model->colRegionList->size() < kHeaderValues) return std::nullopt;
    return ListForm{*model->colTriGrid, *model->colRegionList};
}

std::optional<BufferForm> buffer_form(const ModelRecord* model) {
    if (model == nullptr) return std::nullopt;
    const rt::Buffer tri = model->colTriBuffer, reg = model->colRegionBuffer;
    if (!rt::buffer_exists(tri) || !rt::buffer_exists(reg)) return std::nullopt;
    const std::int64_t values = rt::buffer_get_size(reg) / 4;
    if (values < kHeaderValues) return std::nullopt;
    return BufferForm{tri, reg, rt::buffer_get_size(tri) / kTriangleBytes, values};
}

// The nearest-surface-point search's leaf: the leaf holding the point or the one an empty leaf
// names.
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
template std::vector<double> nearest_leaf(const ListForm&, double, double, double);
template std::vector<double> nearest_leaf(const BufferForm&, double, double, double);

}  // namespace kaz_literal::detail
