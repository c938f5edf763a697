// Counts the test program's heap allocations, so a test can prove that a call allocates nothing
// (or exactly what it returns), and refuses large ones on demand, so a test can show what a call
// does without the memory. Linking this file replaces the global operator new and delete.
#pragma once

#include <cstddef>

namespace kaz::test {

// Allocations made through operator new since the program started, on any thread.
long allocation_count();

// The allocations made while it lived: `AllocationWindow w; call(); EXPECT_EQ(w.count(), 0);`.
class AllocationWindow {
  public:
    AllocationWindow() : start_(allocation_count()) {}
    long count() const { return allocation_count() - start_; }

  private:
    long start_;
};

// While it lives, every allocation of `bytes` or more fails, on any thread: operator new throws
// std::bad_alloc, its nothrow forms give nullptr.
class RefusedAllocations {
  public:
    explicit RefusedAllocations(std::size_t bytes);
    ~RefusedAllocations();
    RefusedAllocations(const RefusedAllocations&) = delete;
    RefusedAllocations& operator=(const RefusedAllocations&) = delete;
};

}  // namespace kaz::test
