#include <kaz/collision/collision_forms.h>

#include <kaz/model/globals.h>

namespace kaz_collision {

std::optional<ListView> list_view(const ModelRecord* model) {
    if (model == nullptr || !model->colTriGrid || !model->colRegionList) return std::nullopt;
    return list_view(*model->colTriGrid, *model->colRegionList);
}

std::optional<BufferView> buffer_view(const ModelRecord* model) {
    if (model == nullptr) return std::nullopt;
    // KAZ_colTriBytes is 0 before kaz_init has run; the reads then take the record size.
    return buffer_view(model->colTriBuffer, model->colRegionBuffer,
                       KAZ_colTriBytes > 0 ? KAZ_colTriBytes : 48);
}

}  // namespace kaz_collision
