#pragma once
// Internal: records named by ids that are never reused, looked up from any thread. The table never
// moves: its entries sit in chunks of kChunkSize, each allocated once, when its first id is given
// out, and kept until the table goes, and a fixed array of kChunks chunk places covers every id an
// int can hold. So a lookup takes no lock and is never caught by a growth: it is a bounds test and
// two loads (acquire, plain loads on x86-64). Adding and removing take the writers' mutex, which no
// lookup takes, and publish with release stores, so the record a lookup finds is whole.
//
// What the table promises is the lookup: a record found stays valid until it is taken out, and
// ordering a record's use before its removal is its owner's to do.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <new>

namespace rt::detail {

template <class T>
class IdTable {
  public:
    static constexpr int kChunkBits = 14;
    static constexpr std::size_t kChunkSize = std::size_t{1} << kChunkBits;  // 128 KiB of entries
    static constexpr std::int64_t kIds = std::int64_t{1} << 31;              // ids 0 .. 2^31 - 1
    static constexpr std::size_t kChunks = static_cast<std::size_t>(kIds) >> kChunkBits;

    constexpr IdTable() = default;
    IdTable(const IdTable&) = delete;
    IdTable& operator=(const IdTable&) = delete;
    ~IdTable() {
        for (std::size_t c = 0; c < kChunks && static_cast<std::int64_t>(c << kChunkBits) < next_; ++c) {
            Entry* chunk = chunks_[c].exchange(nullptr, std::memory_order_relaxed);
            if (chunk == nullptr) continue;
            for (std::size_t i = 0; i < kChunkSize; ++i) delete chunk[i].load(std::memory_order_relaxed);
            delete[] chunk;
        }
    }

    // The record of an id, or nullptr when it names none (never given, or taken out). From any thread.
    T* get(std::int64_t id) const noexcept {
        if (static_cast<std::uint64_t>(id) >= static_cast<std::uint64_t>(kIds)) return nullptr;
        const Entry* chunk =
            chunks_[static_cast<std::size_t>(id) >> kChunkBits].load(std::memory_order_acquire);
        if (chunk == nullptr) return nullptr;
        return chunk[static_cast<std::size_t>(id) & (kChunkSize - 1)].load(std::memory_order_acquire);
    }

    // Lists the record under the next id and returns the id. Throws std::bad_alloc, the record left
    // with the caller, when every id is used or a new chunk cannot be had.
    int add(std::unique_ptr<T>& record) {
        const std::lock_guard<std::mutex> lock(writers_);
        if (next_ >= kIds) throw std::bad_alloc();
        std::atomic<Entry*>& place = chunks_[static_cast<std::size_t>(next_) >> kChunkBits];
        Entry* chunk = place.load(std::memory_order_relaxed);
        if (chunk == nullptr) {
            chunk = new Entry[kChunkSize]();
            place.store(chunk, std::memory_order_release);
        }
        chunk[static_cast<std::size_t>(next_) & (kChunkSize - 1)].store(record.release(),
                                                                        std::memory_order_release);
        live_.fetch_add(1, std::memory_order_relaxed);
        return static_cast<int>(next_++);
    }

    // Takes the record out of the table (its id stays used); nullptr when the id names none.
    std::unique_ptr<T> take(std::int64_t id) {
        const std::lock_guard<std::mutex> lock(writers_);
        T* record = get(id);
        if (record == nullptr) return nullptr;
        chunks_[static_cast<std::size_t>(id) >> kChunkBits]
            .load(std::memory_order_relaxed)[static_cast<std::size_t>(id) & (kChunkSize - 1)]
            .store(nullptr, std::memory_order_relaxed);
        live_.fetch_sub(1, std::memory_order_relaxed);
        return std::unique_ptr<T>(record);
    }

    // Records in the table now.
    int live() const noexcept { return live_.load(std::memory_order_relaxed); }

  private:
    using Entry = std::atomic<T*>;

    std::array<std::atomic<Entry*>, kChunks> chunks_{};
    std::mutex writers_;
    std::int64_t next_ = 0;  // the next id given; under writers_
    std::atomic<int> live_{0};
};

}  // namespace rt::detail
