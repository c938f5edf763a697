/*
 * Replaces the plain and nothrow forms of the global operator new and delete, so allocations
 * through them are counted and can be refused by size. Both kinds of new end in counted_malloc and
 * every delete here ends in std::free, so the two sides must keep to the same allocator. The
 * counter and the threshold are shared by all threads.
 */
#include "tests/support/allocation_counter.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> allocations{0};
std::atomic<std::size_t> refusedFrom{SIZE_MAX};  // the least size refused

void* counted_malloc(std::size_t size) noexcept {
    // Counted before the size check, so refused attempts count too.
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (size >= refusedFrom.load(std::memory_order_relaxed)) return nullptr;
    // malloc(0) may return null, which the callers would take for a failure.
    return std::malloc(size ? size : 1);
}

void* counted_allocation(std::size_t size) {
    if (void* p = counted_malloc(size)) return p;
    throw std::bad_alloc();
}
}  // namespace

long kaz::test::allocation_count() {
    return allocations.load(std::memory_order_relaxed);
}

kaz::test::RefusedAllocations::RefusedAllocations(std::size_t bytes) {
    refusedFrom.store(bytes, std::memory_order_relaxed);
}
kaz::test::RefusedAllocations::~RefusedAllocations() {
    // Goes back to no limit, not to an earlier threshold, so only one such object should live at a
    // time.
    refusedFrom.store(SIZE_MAX, std::memory_order_relaxed);
}

void* operator new(std::size_t size) {
    return counted_allocation(size);
}
void* operator new[](std::size_t size) {
    return counted_allocation(size);
}
// The nothrow forms too: a sanitizer's runtime gives its own, whose blocks the deletes below would
// free as though malloc had made them.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return counted_malloc(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return counted_malloc(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
