#pragma once
// Internal: where the segment cast finds the index (collision/cast_index.h) of a model's form, and
// what keeps each index true to the data it stands for.
//
// The unpacked form's index is made by kaz_collision_optimize, the only writer of the grid and list,
// from the grid and list it stores; it serves while the record holds those very vectors (a grid or
// list put there by other code is cast over without an index).
//
// The buffer form's index is made at the first cast on the model's buffers, which any code may write:
// it keeps the bytes it was made from, and the cast compares every byte it relies on (the header,
// each block it enters, each leaf list and each triangle record it passes over or tests) before
// relying on it. Bytes that differ end the index's use for that cast (it goes on reading the buffers
// plainly, with the same results) and have it made again at a later cast.
//
// Both are kept by model id, and let go when the model or its buffers are gone (looked at whenever
// an index is made). Casts from several threads may share them.
#include <memory>

#include "collision/cast_index.h"
#include "model/model_record.h"

namespace kaz_collision {

// Makes the index of the model's unpacked form as the record holds it now.
void make_unpacked_index(int model, const ModelRecord& record);

// The index of the model's unpacked form, or nullptr. It stays alive at least until the calling
// thread's next call here.
const CastIndex* unpacked_index(int model, const ModelRecord& record);

// The index of the model's buffer form (made now when there is none), or nullptr. It stays alive
// at least until the calling thread's next call here.
const CastIndex* buffer_index(int model, const ModelRecord& record);
// A cast found bytes that differ from what `index` was made from.
void buffer_index_outdated(int model, const CastIndex* index);

}  // namespace kaz_collision
