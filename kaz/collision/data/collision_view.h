#pragma once
// Internal: a model's collision data as one query reads it, in either storage form, in place. The
// unpacked form is read from its vectors; the buffer form straight from the buffers' bytes (one
// handle lookup per buffer and query instead of one per value), decoding each little-endian float
// where it is used. Both give exactly the numbers the runtime's buffer reads give, and every index
// read from the data is checked before it is used: nothing reads outside the stored values.
//
// The buffer form's twins document that they move the buffers' read positions: the view notes
// where the runtime's reads would have left them and puts them there when the query ends.
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>

#include <kaz/runtime/buffer.h>

namespace kaz_collision {

static_assert(std::endian::native == std::endian::little, "the collision buffers hold little-endian floats");

// A stored real as an index: truncated toward zero; nullopt when it is not a number or too large to
// name any value.
inline std::optional<std::int64_t> to_index(double v) {
    if (!(v < 2147483648.0 && v > -2147483648.0)) return std::nullopt;
    return static_cast<std::int64_t>(v);
}

// The bound below which a stored real names one of `count` things: count, or 2^31 when larger
// (to_index takes no larger value).
inline double number_limit(std::size_t count) {
    return count < std::size_t{2147483648u} ? static_cast<double>(count) : 2147483648.0;
}
// The thing a stored real names: the real truncated toward zero when that lies in 0 .. count - 1 (as
// to_index and a range test take it), else -1.
inline std::int64_t number_below(double v, double limit) {
    // Between -1 and 0 the real truncates to 0, which names something only when count is not 0.
    return v > -1.0 && v < limit && limit > 0 ? static_cast<std::int64_t>(v) : -1;
}

// The number of entries a leaf list at `index` has: its count, read as the runtime's tolerant loop
// `i < count` reads it, cut to the values stored after it. Negative or non-numeric counts give 0.
std::int64_t leaf_count(double count, std::int64_t index, std::int64_t valueCount);

// The little-endian float at p, widened.
inline double f32(const std::uint8_t* p) {
    float f;
    std::memcpy(&f, p, sizeof f);
    return static_cast<double>(f);
}

// One triangle's 12 values (A, B, C, n) where they are stored: reals of the unpacked form...
struct RealTriangle {
    const double* values;
    double operator[](int k) const { return values[k]; }
};
// ... or a 48-byte record of the buffer form.
struct RecordTriangle {
    const std::uint8_t* bytes;
    double operator[](int k) const { return f32(bytes + 4 * k); }
};

// The unpacked form: colTriGrid and colRegionList.
class ListView {
  public:
    using Triangle = RealTriangle;

    ListView(std::span<const std::array<double, 12>> grid, std::span<const double> list)
        : grid_(grid), list_(list), triangleLimit_(number_limit(grid.size())) {}

    std::int64_t value_count() const { return static_cast<std::int64_t>(list_.size()); }
    // Value i, i below value_count().
    double value(std::int64_t i) const { return list_[static_cast<std::size_t>(i)]; }
    // Where value i is stored (for a prefetch).
    const void* address(std::int64_t i) const { return list_.data() + i; }
    std::array<double, 3> origin() const { return {list_[1], list_[2], list_[3]}; }
    // The triangle a leaf's entry names (the entry truncated toward zero), or -1 for an entry that
    // names none.
    std::int64_t triangle_number(double entry) const { return number_below(entry, triangleLimit_); }
    // Triangle `number`, a number triangle_number gave.
    Triangle triangle(std::int64_t number) const { return {grid_[static_cast<std::size_t>(number)].data()}; }
    Triangle record(std::int64_t number) const { return triangle(number); }
    std::int64_t triangle_count() const { return static_cast<std::int64_t>(grid_.size()); }
    // Reads move no read position here.
    static constexpr bool kMovesReadPositions = false;
    // The leaf list at `index` has been read (the buffer form notes its read position).
    void read_leaf(std::int64_t, std::int64_t) const {}
    // Triangle `number` was the last read.
    void read_triangle(std::int64_t) const {}
    // The query ends.
    void finish() const {}

  private:
    std::span<const std::array<double, 12>> grid_;
    std::span<const double> list_;
    double triangleLimit_;
};

// The buffer form: colTriBuffer and colRegionBuffer.
class BufferView {
  public:
    using Triangle = RecordTriangle;

    // `stride`: the step of the runtime's triangle reads (KAZ_colTriBytes, 48 bytes as loaded).
    BufferView(rt::Buffer triangles, rt::Buffer regions, std::int64_t stride = 48)
        : BufferView(triangles, regions, rt::buffer_contents(triangles), rt::buffer_contents(regions),
                     stride) {}
    BufferView(rt::Buffer triangles, rt::Buffer regions, const rt::BufferContents& t,
               const rt::BufferContents& r, std::int64_t stride);
    // The buffers' change counts when the view was made (rt::buffer_changes).
    std::uint64_t triangle_changes() const { return triangleChanges_; }
    std::uint64_t region_changes() const { return regionChanges_; }
    rt::Buffer triangle_buffer() const { return triangleBuffer_; }
    rt::Buffer region_buffer() const { return regionBuffer_; }

    static constexpr bool kMovesReadPositions = true;
    // The usual case: records 48 bytes apart, all within the buffer, and two separate buffers, so
    // that only the last read of each decides its position.
    bool plain() const { return plain_; }

    std::int64_t value_count() const { return valueCount_; }
    double value(std::int64_t i) const { return f32(regions_ + 4 * i); }
    // Where value i is stored (for a prefetch).
    const void* address(std::int64_t i) const { return regions_ + 4 * i; }
    // Values 1 to 3, read as a seek to byte 4 and three reads.
    std::array<double, 3> origin() const {
        note_region_position(16);
        return {value(1), value(2), value(3)};
    }
    std::int64_t triangle_number(double entry) const { return number_below(entry, triangleLimit_); }
    std::int64_t triangle_count() const { return triangleCount_; }
    // Read as the runtime's seek and 12 reads of record `number` would read it.
    Triangle triangle(std::int64_t number) const {
        if (plain_) [[likely]] {
            lastTriangle_ = number;
            return record(number);
        }
        return triangle_in_order(number);
    }
    // The same in the usual case (plain()), the read not noted.
    Triangle record(std::int64_t number) const { return {triangles_ + 48 * number}; }
    // A seek to the leaf list and its count and n entries read.
    void read_leaf(std::int64_t index, std::int64_t n) const { note_region_position(4 * (index + 1 + n)); }
    // Record `number` was the last read (in the usual case, plain()).
    void read_triangle(std::int64_t number) const { lastTriangle_ = number; }
    // Leaves the read positions where the runtime's reads would have left them.
    void finish() const;

  private:
    void note_region_position(std::int64_t at) const {
        regionPosition_ = at;
        trianglesLast_ = false;
    }
    // The triangle read of the other cases: a record may reach past the buffer's end (when the
    // stride is another), read through the runtime, whose reports and zeros it keeps; or both handles
    // name one buffer, whose position the later read decides.
    Triangle triangle_in_order(std::int64_t number) const;

    rt::Buffer triangleBuffer_, regionBuffer_;
    std::uint64_t triangleChanges_ = 0, regionChanges_ = 0;
    const std::uint8_t* triangles_ = nullptr;
    const std::uint8_t* regions_ = nullptr;
    std::int64_t triangleBytes_ = 0;
    std::int64_t triangleCount_ = 0;  // whole 48-byte records
    double triangleLimit_ = 0;
    std::int64_t valueCount_ = 0;  // whole values in the region buffer
    std::int64_t stride_ = 48;     // as the triangle reads step
    bool plain_ = true;            // see plain()
    // Where the runtime's reads would have left the positions (-1: not moved, or moved already).
    mutable std::int64_t regionPosition_ = -1, trianglePosition_ = -1;
    mutable std::int64_t lastTriangle_ = -1;  // the last record read, in the usual case
    mutable bool trianglesLast_ = false;
    mutable std::array<std::uint8_t, 48> outside_;
};

// The unpacked form of a grid and list, or nullopt when the list is shorter than the tree's 8-value
// header.
std::optional<ListView> list_view(std::span<const std::array<double, 12>> grid, std::span<const double> list);
// The buffer form of two buffers read with that stride of the triangle reads, or nullopt when either
// buffer is missing or the region buffer is shorter than the header.
std::optional<BufferView> buffer_view(rt::Buffer triangles, rt::Buffer regions, std::int64_t stride);

}  // namespace kaz_collision
