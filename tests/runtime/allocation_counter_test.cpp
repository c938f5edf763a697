// The test programs' counting allocator (tests/support/allocation_counter.h) takes every form of new
// and frees each block through the delete that matches it: a form left to the C++ runtime (or to a
// sanitizer's, which gives its own) would make blocks that the counter's delete frees wrongly.
#include "tests/support/allocation_counter.h"

#include <gtest/gtest.h>

#include <new>

namespace {

// Through a volatile pointer: the compiler may not leave a new and its delete out.
int* volatile block = nullptr;

TEST(AllocationCounter, CountsEveryFormOfNew) {
    using kaz::test::AllocationWindow;
    struct Form {
        const char* what;
        void (*allocate_and_free)();
    };
    const Form forms[] = {
        {"new", [] { block = new int(1), delete block; }},
        {"new[]", [] { block = new int[3], delete[] block; }},
        {"nothrow new", [] { block = new (std::nothrow) int(1), delete block; }},
        {"nothrow new[]", [] { block = new (std::nothrow) int[3], delete[] block; }},
    };
    for (const Form& form : forms) {
        const AllocationWindow window;
        form.allocate_and_free();
        EXPECT_EQ(window.count(), 1) << form.what;
    }
}

TEST(AllocationCounter, RefusesLargeBlocksWhileTold) {
    using kaz::test::RefusedAllocations;
    {
        const RefusedAllocations refusing(4096);
        EXPECT_THROW(block = new int[2048], std::bad_alloc);
        block = new (std::nothrow) int[2048];
        EXPECT_EQ(block, nullptr);
        block = new int[16];  // smaller blocks still come
        delete[] block;
    }
    block = new int[2048];
    delete[] block;
}

}  // namespace
