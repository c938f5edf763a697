#include <kaz/collision/triangle_access.h>

#include <algorithm>

#include <kaz/collision/data/collision_view.h>
#include <kaz/model/globals.h>

namespace {

// The record stride; KAZ_colTriBytes before kaz_init has run is 0, which would make every number
// read record 0.
int record_bytes() {
    return KAZ_colTriBytes > 0 ? KAZ_colTriBytes : 48;
}

kaz::RealArray read_record(rt::Buffer buffer, double number, int values) {
    // A non-whole number would start the read inside a record; the grid form truncates it, and so
    // does this one.
    const std::optional<std::int64_t> index = kaz_collision::to_index(number);
    const std::int64_t offset = index ? *index * record_bytes() : 0;
    rt::buffer_seek(buffer, rt::buffer_seek_start,
                    static_cast<int>(std::clamp<std::int64_t>(offset, -1, 2147483647)));
    kaz::RealArray out(static_cast<std::size_t>(values));
    for (int k = 0; k < values; ++k)
        out[static_cast<std::size_t>(k)] = rt::buffer_read(buffer, rt::buffer_f32);
    return out;
}

}  // namespace

kaz::RealArray kaz__collision_get_triangle(ColTriGrid grid, double number) {
    kaz::RealArray out(12);
    const std::optional<std::int64_t> column = kaz_collision::to_index(number);
    if (!column || *column < 0 || *column >= static_cast<std::int64_t>(grid.size())) return out;
    for (std::size_t k = 0; k < 12; ++k) out[k] = grid[static_cast<std::size_t>(*column)][k];
    return out;
}

kaz::RealArray kaz__collision_get_triangle_buffer(rt::Buffer buffer, double number) {
    return read_record(buffer, number, 12);
}

kaz::RealArray kaz__collision_get_triangle_fast_buffer(rt::Buffer buffer, double number) {
    return read_record(buffer, number, 9);
}

kaz::RealArray kaz__colision_get_triangle_fast(rt::Buffer buffer, double number) {
    return read_record(buffer, number, 9);
}
