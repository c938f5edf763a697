// Counts the test program's heap allocations, so a test can prove that a call allocates nothing
// (or exactly what it returns). Linking this file replaces the global operator new and delete.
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

}  // namespace kaz::test
