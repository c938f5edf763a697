#pragma once
// Internal: where the segment cast finds the index (kaz/collision/cast_index.h) of a model's collision
// data in either form, and what keeps it true to the data it stands for.
//
// The index is made by kaz_collision_optimize, the only writer of the grid and list, from the grid
// and list it stores; it serves while the record holds those very vectors (a grid or list put there
// by other code is cast over without an index). Indexes are kept by model id, and let go when the
// model is gone (looked at whenever an index is made). Casts from several threads may share the
// unpacked form's; the buffer form's casts, like every use of the runtime's buffers, are for one
// thread at a time.
#include <memory>

#include <kaz/collision/cast_index.h>
#include <kaz/collision/collision_view.h>
#include <kaz/collision/owed_cast_reads.h>
#include <kaz/model/model_record.h>

namespace kaz_collision {

// Makes the index of the model's unpacked form as the record holds it now, and lets go of the
// buffer form's.
void make_unpacked_index(int model, const ModelRecord& record);

// The index of the model's unpacked form, or nullptr. It stays alive at least until the calling
// thread's next call here.
const CastIndex* unpacked_index(int model, const ModelRecord& record);

// The index of the model's buffer form as `view` (of the record's buffers) reads it, or nullptr. It
// is made here, from the buffers' bytes, and serves while both buffers are unchanged
// (rt::buffer_changes) and the view reads records 48 bytes apart from two separate buffers. Making
// it costs far more than a cast, so buffers that change between casts do not remake it every time:
// each time an index is let go because its buffers changed, the buffers must then stay unchanged
// for twice as many casts (at least one) before the next is made, and the casts meanwhile go
// without. It stays alive at least until the calling thread's next call here.
const CastIndex* buffer_index(int model, const ModelRecord& record, const BufferView& view);

// What a buffer form's cast with the index takes: the view of the buffers (made with the index's
// last answer), the index, and where the cast's reads are owed (kaz/collision/owed_cast_reads.h).
struct BufferCastSetting {
    const BufferView* view = nullptr;
    const CastIndex* index = nullptr;
    OwedCastReads* owed = nullptr;
};
// The setting for the record's buffers as they are when the calling thread's last buffer_index
// answer made an index from them (and the stride is still 48 bytes), without making a view; nullptr
// otherwise. It stays alive at least until the calling thread's next call here.
const BufferCastSetting* buffer_cast_setting(int model, const ModelRecord& record);

}  // namespace kaz_collision
