#include "collision/cast_index_store.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "collision/collision_view.h"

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

struct Entry {
    const ModelRecord* record = nullptr;
    // The unpacked form's index and the vectors it was made from.
    std::shared_ptr<const CastIndex> unpacked;
    VectorsSeen vectors;
};

struct Store {
    std::mutex mutex;
    std::unordered_map<int, Entry> entries;
};

// Counts every change of an index in the store, so that a thread's last answer can be reused
// without the lock while nothing changed.
std::atomic<std::uint64_t> g_changes{0};

// A thread's last answer: the index (kept alive here) for a model as its record was then.
struct LastAnswer {
    int model = -1;
    const ModelRecord* record = nullptr;
    VectorsSeen vectors;
    std::uint64_t changes = 0;
    std::shared_ptr<const CastIndex> index;
};

LastAnswer& last_answer() {
    static thread_local LastAnswer answer;
    return answer;
}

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
    g_changes.fetch_add(1, std::memory_order_release);
}

const CastIndex* unpacked_index(int model, const ModelRecord& record) {
    LastAnswer& last = last_answer();
    if (last.model == model && last.record == &record &&
        last.changes == g_changes.load(std::memory_order_acquire) && same_unpacked(last.vectors, record)) {
        return last.index.get();
    }
    Store& s = store();
    const std::lock_guard lock(s.mutex);
    last = LastAnswer();
    last.model = model;
    last.record = &record;
    last.vectors = vectors_of(record);
    last.changes = g_changes.load(std::memory_order_acquire);
    const auto found = s.entries.find(model);
    if (found == s.entries.end()) return nullptr;
    const Entry& e = found->second;
    if (e.record != &record || !same_unpacked(e.vectors, record)) return nullptr;
    last.index = e.unpacked;
    return last.index.get();
}

}  // namespace kaz_collision
