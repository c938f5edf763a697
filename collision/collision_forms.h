#pragma once
// Internal: the two storage forms of a model's collision data behind one bounds-checked interface, so
// each query is written once. Indices read from the data are checked here; nothing reads outside the
// stored values.
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "math/real_array.h"
#include "model/model_record.h"
#include "runtime/buffer.h"

namespace kaz_collision {

// A stored real as an index: truncated toward zero; nullopt when it is not a number or too large to
// name any value.
inline std::optional<std::int64_t> to_index(double v) {
    if (!(std::fabs(v) < 2147483648.0)) return std::nullopt;
    return static_cast<std::int64_t>(std::trunc(v));
}

// The unpacked form: colTriGrid and colRegionList.
struct ListForm {
    std::span<const std::array<double, 12>> grid;
    std::span<const double> list;

    std::int64_t value_count() const { return static_cast<std::int64_t>(list.size()); }
    double value(std::int64_t i) const { return list[static_cast<std::size_t>(i)]; }
    std::array<double, 3> origin() const { return {list[1], list[2], list[3]}; }
    // The triangle a leaf names, or false for a number outside the grid.
    bool triangle(double number, kaz::RealArray& out) const;
    std::vector<double> region(double x, double y, double z) const;
    // A leaf list: its triangle numbers, in order (count cut to the values stored after it).
    std::vector<double> leaf(std::int64_t index) const;
};

// The buffer form: colTriBuffer and colRegionBuffer, read as the runtime's buffers are read, so the
// read positions move as the twins document.
struct BufferForm {
    rt::Buffer triangles;
    rt::Buffer regions;
    std::int64_t triangleCount = 0;  // whole records in the triangle buffer
    std::int64_t valueCount = 0;     // whole values in the region buffer

    std::int64_t value_count() const { return valueCount; }
    double value(std::int64_t i) const;  // buffer_peek; the read position stays
    // Seeks to byte 4 and reads the three origin values.
    std::array<double, 3> origin() const;
    bool triangle(double number, kaz::RealArray& out) const;
    std::vector<double> region(double x, double y, double z) const;
    std::vector<double> leaf(std::int64_t index) const;  // seek and reads
};

// The forms of a model, or nullopt when it lacks that form's data (no model, no buffers, or a
// region tree shorter than its 8-value header).
std::optional<ListForm> list_form(const ModelRecord* model);
std::optional<BufferForm> buffer_form(const ModelRecord* model);

// The number of values that follow index `index` and can be read as a leaf's entries, and the count
// cut to it. Negative or non-numeric counts read as 0.
std::int64_t leaf_count(double count, std::int64_t index, std::int64_t valueCount);

}  // namespace kaz_collision
