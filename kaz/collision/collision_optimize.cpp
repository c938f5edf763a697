#include <kaz/collision/collision_optimize.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include <kaz/collision/collision_forms.h>
#include <kaz/collision/data/cast_index.h>
#include <kaz/model/model_record.h>
#include <kaz/runtime/buffer.h>
#include <kaz/runtime/report.h>

namespace {

// The little-endian float at p, widened, as a read of the buffer gives it.
double f32(const std::uint8_t* p) {
    float f;
    std::memcpy(&f, p, sizeof f);
    return static_cast<double>(f);
}

}  // namespace

int kaz_collision_optimize(int model) {
    ModelRecord* record = kaz_model_get(model);
    if (record == nullptr) return 0;
    const rt::Buffer triangles = record->colTriBuffer, regions = record->colRegionBuffer;
    if (!rt::buffer_exists(triangles) || !rt::buffer_exists(regions)) return 0;

    const double stated = rt::buffer_peek(regions, 28, rt::buffer_f32);
    const std::span<const std::uint8_t> t = rt::buffer_read_bytes(triangles),
                                        r = rt::buffer_read_bytes(regions);
    const std::int64_t held = static_cast<std::int64_t>(t.size()) / 48;
    const std::int64_t width = std::clamp<std::int64_t>(kaz_collision::to_index(stated).value_or(0), 0, held);
    const std::size_t values = r.size() / 4;

    std::shared_ptr<std::vector<std::array<double, 12>>> grid;
    std::shared_ptr<std::vector<double>> list;
    try {
        grid = std::make_shared<std::vector<std::array<double, 12>>>(static_cast<std::size_t>(width));
        list = std::make_shared<std::vector<double>>(values);
    } catch (const std::bad_alloc&) {
        rt::report_error("Not enough memory to unpack the collision data of model " + std::to_string(model));
        return 0;
    }
    // The values as the runtime's reads from each buffer's first byte give them, 12 a triangle.
    for (std::size_t i = 0; i < grid->size(); ++i) {
        for (std::size_t k = 0; k < 12; ++k) (*grid)[i][k] = f32(t.data() + 48 * i + 4 * k);
    }
    for (std::size_t i = 0; i < values; ++i) (*list)[i] = f32(r.data() + 4 * i);
    // Where those reads leave the buffers.
    rt::buffer_seek(triangles, rt::buffer_seek_start, 48 * width);
    rt::buffer_seek(regions, rt::buffer_seek_start, static_cast<std::int64_t>(4 * values));

    // The index of the buffers serves the grid and list made from the same bytes, when the grid holds
    // every record (a stated count that is smaller leaves triangles out); otherwise one is made.
    CollisionCastIndex& cast = record->castIndex;
    if (!cast.made_from(triangles, regions) || width != held) {
        cast = {};
        cast.index = kaz_collision::build_cast_index(kaz_collision::ListView(*grid, *list));
    }
    record->colTriGrid = grid;
    record->colRegionList = list;
    cast.grid = record->colTriGrid;
    cast.list = record->colRegionList;
    return 0;
}
