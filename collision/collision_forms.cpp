/*
 * Lets the same collision code run over a model's unpacked lists or its packed buffers, by giving
 * both forms matching triangle, region and leaf reads. The factories at the end refuse a model
 * whose data is absent or too short for the header; past that, leaf and triangle reads check their
 * own indexes. Tree positions are value indexes in both forms, which the buffer form turns into
 * byte offsets.
 */
#include "collision/collision_forms.h"

#include "collision/region_lookup.h"
#include "collision/triangle_access.h"
#include "runtime/numeric.h"

namespace kaz_collision {

namespace {
constexpr int kTriangleBytes = 48;
constexpr int kHeaderValues = 8;
}  // namespace

std::int64_t leaf_count(double count, std::int64_t index, std::int64_t valueCount) {
    // Values left after the count itself: a leaf at index 10 of 14 values has room for 3 entries.
    const std::int64_t room = valueCount - index - 1;
    // The loop i < count is tolerant, so a count of 2.5 lists three entries, as the runtime does.
    std::int64_t n = 0;
    if (!rt::greater(count, 0)) return 0;
    const double whole = std::ceil(count - rt::kEpsilon);
    // Compared as doubles before the cast, since converting a count too large for int64 would be
    // undefined; such a count gets the room instead.
    n = whole < static_cast<double>(room) ? static_cast<std::int64_t>(whole) : room;
    // Room is negative when index is at or past the end.
    return n < 0 ? 0 : n;
}

bool ListForm::triangle(double number, kaz::RealArray& out) const {
    const std::optional<std::int64_t> i = to_index(number);
    // The range is checked here because the grid's operator[] does not check it.
    if (!i || *i < 0 || *i >= static_cast<std::int64_t>(grid.size())) return false;
    out = kaz::RealArray(std::span<const double>(grid[static_cast<std::size_t>(*i)]));
    return true;
}

std::vector<double> ListForm::region(double x, double y, double z) const {
    return kaz__collision_get_region(list, x, y, z);
}

std::vector<double> ListForm::leaf(std::int64_t index) const {
    std::vector<double> out;
    if (index < 0 || index >= value_count()) return out;
    // The value at index is the count and the entries follow it, cut off at the end of the list.
    const std::int64_t n = leaf_count(value(index), index, value_count());
    out.reserve(static_cast<std::size_t>(n));
    for (std::int64_t i = 0; i < n; ++i) out.push_back(value(index + 1 + i));
    return out;
}

double BufferForm::value(std::int64_t i) const {
    // Each value is a 4-byte float, so value 5 is read at byte 20. The index is not checked here.
    return rt::buffer_peek(regions, static_cast<int>(4 * i), rt::buffer_f32);
}

std::array<double, 3> BufferForm::origin() const {
    // Byte 4 is value 1, just past the root node's value; the three reads then advance through x,
    // y and z.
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
    return kaz__collision_get_region_buffer(regions, x, y, z);
}

std::vector<double> BufferForm::leaf(std::int64_t index) const {
    std::vector<double> out;
    if (index < 0 || index >= value_count()) return out;
    // One seek serves the whole leaf: the count and entries are read in sequence, so nothing may
    // move this buffer's position in between.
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
    // Whole values only: 35 bytes hold 8 and pass, 31 hold 7 and are refused.
    const std::int64_t values = rt::buffer_get_size(reg) / 4;
    if (values < kHeaderValues) return std::nullopt;
    // Division drops a partial last record, so 100 bytes give 2 triangles and triangle() rejects
    // number 2.
    return BufferForm{tri, reg, rt::buffer_get_size(tri) / kTriangleBytes, values};
}

}  // namespace kaz_collision
