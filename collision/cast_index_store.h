#pragma once
// Internal: where the segment cast finds the index (collision/cast_index.h) of a model's unpacked
// form, and what keeps it true to the data it stands for.
//
// The index is made by kaz_collision_optimize, the only writer of the grid and list, from the grid
// and list it stores; it serves while the record holds those very vectors (a grid or list put there
// by other code is cast over without an index). Indexes are kept by model id, and let go when the
// model is gone (looked at whenever an index is made). Casts from several threads may share them.
#include <memory>

#include "collision/cast_index.h"
#include "model/model_record.h"

namespace kaz_collision {

// Makes the index of the model's unpacked form as the record holds it now.
void make_unpacked_index(int model, const ModelRecord& record);

// The index of the model's unpacked form, or nullptr. It stays alive at least until the calling
// thread's next call here.
const CastIndex* unpacked_index(int model, const ModelRecord& record);

}  // namespace kaz_collision
