#include "collision/cast_index_store.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <unordered_map>

#include "collision/collision_view.h"

namespace kaz_collision {

namespace {

// Tries at making an index that failed, or an index found outdated, wait this many casts on the
// buffers before the next one, doubling each time (up to 2^20): data that keeps changing, or a tree
// that gets no index, costs a new index only now and then.
constexpr unsigned kMaxWaitDoublings = 20;

struct Entry {
    const ModelRecord* record = nullptr;
    // The unpacked form's index and the vectors it was made from.
    std::shared_ptr<const CastIndex> unpacked;
    const void* grid = nullptr;
    const void* list = nullptr;
    std::size_t gridSize = 0, listSize = 0;
    // The buffer form's index and the buffers it was made for.
    std::shared_ptr<const CastIndex> buffer;
    int triangles = -1, regions = -1;
    bool bufferTried = false;  // an index was made or tried for these buffers
    unsigned misses = 0;       // tries that failed or were found outdated, in a row
    std::uint64_t wait = 0;    // casts to go before the next try
};

struct Store {
    std::mutex mutex;
    std::unordered_map<int, Entry> entries;
};

// Counts every change of an index in the store, so that a thread's last answer can be reused
// without the lock while nothing changed.
std::atomic<std::uint64_t> g_changes{0};

// A thread's last answer: the index (kept alive here) for a model's form as its record was then.
struct LastAnswer {
    int model = -1;
    bool buffer = false;
    const ModelRecord* record = nullptr;
    const void* grid = nullptr;
    const void* list = nullptr;
    std::size_t gridSize = 0, listSize = 0;
    int triangles = -1, regions = -1;
    std::uint64_t changes = 0;
    std::shared_ptr<const CastIndex> index;
};

LastAnswer& last_answer() {
    static thread_local LastAnswer answer;
    return answer;
}

void note_unpacked_identity(LastAnswer& a, const ModelRecord& record) {
    a.grid = record.colTriGrid ? record.colTriGrid->data() : nullptr;
    a.gridSize = record.colTriGrid ? record.colTriGrid->size() : 0;
    a.list = record.colRegionList ? record.colRegionList->data() : nullptr;
    a.listSize = record.colRegionList ? record.colRegionList->size() : 0;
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

bool same_unpacked(const void* grid, std::size_t gridSize, const void* list, std::size_t listSize,
                   const ModelRecord& record) {
    return record.colTriGrid && record.colRegionList && grid == record.colTriGrid->data() &&
           gridSize == record.colTriGrid->size() && list == record.colRegionList->data() &&
           listSize == record.colRegionList->size();
}

Entry& entry_of(Store& s, int model, const ModelRecord& record) {
    Entry& e = s.entries[model];
    if (e.record != &record) {
        e = Entry();
        e.record = &record;
    }
    return e;
}

void wait_after_a_miss(Entry& e) {
    e.wait = (std::uint64_t{1} << std::min(e.misses, kMaxWaitDoublings)) - 1;
    e.misses += 1;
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
    e.grid = record.colTriGrid ? record.colTriGrid->data() : nullptr;
    e.gridSize = record.colTriGrid ? record.colTriGrid->size() : 0;
    e.list = record.colRegionList ? record.colRegionList->data() : nullptr;
    e.listSize = record.colRegionList ? record.colRegionList->size() : 0;
    g_changes.fetch_add(1, std::memory_order_release);
}

const CastIndex* unpacked_index(int model, const ModelRecord& record) {
    LastAnswer& last = last_answer();
    if (last.model == model && !last.buffer && last.record == &record &&
        last.changes == g_changes.load(std::memory_order_acquire) &&
        same_unpacked(last.grid, last.gridSize, last.list, last.listSize, record)) {
        return last.index.get();
    }
    Store& s = store();
    const std::lock_guard lock(s.mutex);
    last = LastAnswer();
    last.model = model;
    last.record = &record;
    note_unpacked_identity(last, record);
    last.changes = g_changes.load(std::memory_order_acquire);
    const auto found = s.entries.find(model);
    if (found == s.entries.end()) return nullptr;
    const Entry& e = found->second;
    if (e.record != &record || !same_unpacked(e.grid, e.gridSize, e.list, e.listSize, record)) return nullptr;
    last.index = e.unpacked;
    return last.index.get();
}

const CastIndex* buffer_index(int model, const ModelRecord& record) {
    LastAnswer& last = last_answer();
    if (last.index && last.model == model && last.buffer && last.record == &record &&
        last.triangles == record.colTriBuffer.id && last.regions == record.colRegionBuffer.id &&
        last.changes == g_changes.load(std::memory_order_acquire)) {
        return last.index.get();
    }
    Store& s = store();
    const std::lock_guard lock(s.mutex);
    last = LastAnswer();
    last.model = model;
    last.buffer = true;
    last.record = &record;
    last.triangles = record.colTriBuffer.id;
    last.regions = record.colRegionBuffer.id;
    Entry* e = &entry_of(s, model, record);
    if (e->triangles != record.colTriBuffer.id || e->regions != record.colRegionBuffer.id) {
        e->buffer.reset();
        e->bufferTried = false;
        e->misses = 0;
        e->wait = 0;
        e->triangles = record.colTriBuffer.id;
        e->regions = record.colRegionBuffer.id;
    }
    if (!e->buffer && !(e->bufferTried && e->wait > 0)) {
        forget_gone(s);
        e = &entry_of(s, model, record);
        e->bufferTried = true;
        if (const std::optional<BufferView> view = buffer_view(&record)) e->buffer = build_cast_index(*view);
        if (!e->buffer) wait_after_a_miss(*e);
        g_changes.fetch_add(1, std::memory_order_release);
    } else if (!e->buffer) {
        --e->wait;
    }
    last.changes = g_changes.load(std::memory_order_acquire);
    last.index = e->buffer;
    return last.index.get();
}

void buffer_index_outdated(int model, const CastIndex* index) {
    Store& s = store();
    const std::lock_guard lock(s.mutex);
    const auto found = s.entries.find(model);
    if (found == s.entries.end() || found->second.buffer.get() != index) return;
    found->second.buffer.reset();
    wait_after_a_miss(found->second);
    g_changes.fetch_add(1, std::memory_order_release);
}

}  // namespace kaz_collision
