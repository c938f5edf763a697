#pragma once
// Internal: a model record's collision data in either storage form, as the queries read them.
#include <optional>

#include <kaz/collision/data/collision_view.h>
#include <kaz/model/model_record.h>

namespace kaz_collision {

// The forms of a model, or nullopt when it lacks that form's data (no model, no buffers, or a
// region tree shorter than its 8-value header). The buffer form's triangle reads step by
// KAZ_colTriBytes (48 bytes before kaz_init has set it).
std::optional<ListView> list_view(const ModelRecord* model);
std::optional<BufferView> buffer_view(const ModelRecord* model);

}  // namespace kaz_collision
