#include <kaz/collision/collision_optimize.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include <kaz/collision/cast_index_store.h>
#include <kaz/collision/collision_view.h>
#include <kaz/model/model_record.h>
#include <kaz/runtime/buffer.h>

int kaz_collision_optimize(int model) {
    ModelRecord* record = kaz_model_get(model);
    if (record == nullptr) return 0;
    const rt::Buffer triangles = record->colTriBuffer, regions = record->colRegionBuffer;
    if (!rt::buffer_exists(triangles) || !rt::buffer_exists(regions)) return 0;

    const double stated = rt::buffer_peek(regions, 28, rt::buffer_f32);
    const std::int64_t held = rt::buffer_get_size(triangles) / 48;
    std::int64_t width = kaz_collision::to_index(stated).value_or(0);
    width = std::clamp<std::int64_t>(width, 0, held);

    std::vector<std::array<double, 12>> grid(static_cast<std::size_t>(width));
    rt::buffer_seek(triangles, rt::buffer_seek_start, 0);
    for (std::array<double, 12>& column : grid) {
        for (double& v : column) v = rt::buffer_read(triangles, rt::buffer_f32);
    }
    std::vector<double> list(static_cast<std::size_t>(rt::buffer_get_size(regions) / 4));
    rt::buffer_seek(regions, rt::buffer_seek_start, 0);
    for (double& v : list) v = rt::buffer_read(regions, rt::buffer_f32);

    record->colTriGrid = std::move(grid);
    record->colRegionList = std::move(list);
    kaz_collision::make_unpacked_index(model, *record);
    return 0;
}
