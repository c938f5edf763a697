#include <kaz/collision/cast_index_store.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <unordered_map>

#include <kaz/collision/collision_view.h>
#include <kaz/model/globals.h>
#include <kaz/runtime/buffer.h>

namespace kaz_collision {

namespace {

// Where the unpacked form's vectors lay: the first and the end of each, or nulls for a vector the
// record does not hold. The same places mean the same vectors, since they are never changed in place.
struct VectorsSeen {
    const void* grid[2] = {nullptr, nullptr};
    const void* list[2] = {nullptr, nullptr};
};

template <class Vector>
void note_place(const std::optional<Vector>& v, const void* place[2]) {
    place[0] = v ? std::to_address(v->begin()) : nullptr;
    place[1] = v ? std::to_address(v->end()) : nullptr;
}
VectorsSeen vectors_of(const ModelRecord& record) {
    VectorsSeen seen;
    note_place(record.colTriGrid, seen.grid);
    note_place(record.colRegionList, seen.list);
    return seen;
}

// The buffers a buffer form's view reads, and how often each had changed then.
struct BuffersSeen {
    int triangles = -1, regions = -1;
    std::uint64_t triangleChanges = 0, regionChanges = 0;
    bool operator==(const BuffersSeen&) const = default;
};
BuffersSeen buffers_of(const BufferView& view) {
    return {view.triangle_buffer().id, view.region_buffer().id, view.triangle_changes(),
            view.region_changes()};
}

struct Entry {
    const ModelRecord* record = nullptr;
    // The unpacked form's index and the vectors it was made from.
    std::shared_ptr<const CastIndex> unpacked;
    VectorsSeen vectors;
    // The buffer form's: the buffers as they are now, whether an index was made from them (nullptr
    // when they hold no tree it serves), the casts since they last changed, and the casts they must
    // stay unchanged before an index is made.
    BuffersSeen buffers;
    bool bufferMade = false;
    std::shared_ptr<const CastIndex> buffer;
    std::shared_ptr<OwedCastReads> owed;  // the reads owed by the casts with it
    std::uint64_t unchangedCasts = 0, patience = 0;
};

struct Store {
    std::mutex mutex;
    std::unordered_map<int, Entry> entries;
};

// Counts every change of an index in the store, so that a thread's last answer can be reused
// without the lock while nothing changed.
std::atomic<std::uint64_t> g_changes{0};

// A thread's last answer for a model as its record was then, with the vectors or buffers it was
// made from (for the buffer form, kept only once an index was made from the buffers as they are),
// and what the casts take from it: plain values, so that the thread's copy is there without a
// first-use test. What keeps that alive is beside it (AnswerOwners).
template <class Seen, class Setting>
struct LastAnswer {
    int model = -1;
    const ModelRecord* record = nullptr;
    Seen seen;
    std::uint64_t changes = 0;
    Setting setting{};
};
struct AnswerOwners {
    std::shared_ptr<const CastIndex> index;
    std::optional<BufferView> view;       // the buffer form's
    std::shared_ptr<OwedCastReads> owed;  // the buffer form's
};
constinit thread_local LastAnswer<VectorsSeen, const CastIndex*> t_unpackedAnswer;
constinit thread_local LastAnswer<BuffersSeen, BufferCastSetting> t_bufferAnswer;
thread_local AnswerOwners t_unpackedOwners, t_bufferOwners;

Store& store() {
    static Store s;
    return s;
}

// Lets go of the indexes of models that are gone.
void forget_gone(Store& s) {
    std::erase_if(s.entries,
                  [](const auto& item) { return kaz_model_get(item.first) != item.second.record; });
}

// Whether the record holds both vectors, where they lay when `seen` was noted.
bool same_unpacked(const VectorsSeen& seen, const ModelRecord& record) {
    return record.colTriGrid && record.colRegionList &&
           seen.grid[0] == std::to_address(record.colTriGrid->begin()) &&
           seen.grid[1] == std::to_address(record.colTriGrid->end()) &&
           seen.list[0] == std::to_address(record.colRegionList->begin()) &&
           seen.list[1] == std::to_address(record.colRegionList->end());
}

Entry& entry_of(Store& s, int model, const ModelRecord& record) {
    Entry& e = s.entries[model];
    if (e.record != &record) {
        e = Entry();
        e.record = &record;
    }
    return e;
}

// Lets go of the buffer form's index; the next is made after the entry's patience.
void drop_buffer_index(Entry& e) {
    e.bufferMade = false;
    e.buffer.reset();
    e.owed.reset();
    e.unchangedCasts = 0;
}

// Notes the buffers as they are now; an index made from them before is let go when they changed,
// and the next must wait twice as long.
void note_buffers(Entry& e, const BuffersSeen& now) {
    if (e.buffers == now) return;
    if (e.buffer) {
        e.patience = std::max<std::uint64_t>(1, 2 * e.patience);
        g_changes.fetch_add(1, std::memory_order_release);
    }
    e.buffers = now;
    drop_buffer_index(e);
}

}  // namespace

void make_unpacked_index(int model, const ModelRecord& record) {
    std::unique_ptr<const CastIndex> made;
    if (const std::optional<ListView> view = list_view(&record)) made = build_cast_index(*view);
    Store& s = store();
    const std::lock_guard lock(s.mutex);
    forget_gone(s);
    Entry& e = entry_of(s, model, record);
    e.unpacked = std::move(made);
    e.vectors = vectors_of(record);
    // Casts take the unpacked form from now on: the buffer form's index (as large) goes, and is made
    // again only if the buffer form is cast over again.
    drop_buffer_index(e);
    g_changes.fetch_add(1, std::memory_order_release);
}

const CastIndex* unpacked_index(int model, const ModelRecord& record) {
    auto& last = t_unpackedAnswer;
    if (last.model == model && last.record == &record &&
        last.changes == g_changes.load(std::memory_order_acquire) && same_unpacked(last.seen, record)) {
        return last.setting;
    }
    Store& s = store();
    const std::lock_guard lock(s.mutex);
    t_unpackedOwners = AnswerOwners();
    last = {model, &record, vectors_of(record), g_changes.load(std::memory_order_acquire), nullptr};
    const auto found = s.entries.find(model);
    if (found == s.entries.end()) return nullptr;
    const Entry& e = found->second;
    if (e.record != &record || !same_unpacked(e.vectors, record)) return nullptr;
    t_unpackedOwners.index = e.unpacked;
    last.setting = e.unpacked.get();
    return last.setting;
}

const CastIndex* buffer_index(int model, const ModelRecord& record, const BufferView& view) {
    if (!view.plain()) return nullptr;
    const BuffersSeen now = buffers_of(view);
    auto& last = t_bufferAnswer;
    if (last.model == model && last.record == &record && last.seen == now &&
        last.changes == g_changes.load(std::memory_order_acquire)) {
        return last.setting.index;
    }
    last = {};
    t_bufferOwners = AnswerOwners();
    Store& s = store();
    const std::lock_guard lock(s.mutex);
    Entry& e = entry_of(s, model, record);
    note_buffers(e, now);
    if (!e.bufferMade) {
        if (e.unchangedCasts < e.patience) {
            ++e.unchangedCasts;
            return nullptr;
        }
        // The record is live, so its entry is not among those let go, and stays where it is.
        forget_gone(s);
        e.buffer = build_cast_index(view);
        if (e.buffer)
            e.owed = std::make_shared<OwedCastReads>(view.triangle_buffer(), view.region_buffer(), e.buffer);
        e.bufferMade = true;
        g_changes.fetch_add(1, std::memory_order_release);
    }
    AnswerOwners& owners = t_bufferOwners;
    owners.index = e.buffer;
    BufferCastSetting setting{nullptr, e.buffer.get(), nullptr};
    if (e.owed) {
        owners.view = view;
        owners.owed = e.owed;
        setting.view = &*owners.view;
        setting.owed = e.owed.get();
    }
    last = {model, &record, now, g_changes.load(std::memory_order_acquire), setting};
    return setting.index;
}

const BufferCastSetting* buffer_cast_setting(int model, const ModelRecord& record) {
    const auto& last = t_bufferAnswer;
    const rt::Buffer triangles = record.colTriBuffer, regions = record.colRegionBuffer;
    if (last.setting.owed == nullptr || last.model != model || last.record != &record ||
        triangles.id != last.seen.triangles || regions.id != last.seen.regions ||
        last.changes != g_changes.load(std::memory_order_acquire) ||
        (KAZ_colTriBytes > 0 && KAZ_colTriBytes != 48)) {
        return nullptr;
    }
    // Buffers still owing casts have not changed since (owed_cast_reads.h).
    if (!last.setting.owed->owing() && (rt::buffer_changes(triangles) != last.seen.triangleChanges ||
                                        rt::buffer_changes(regions) != last.seen.regionChanges)) {
        return nullptr;
    }
    return &last.setting;
}

}  // namespace kaz_collision
