#pragma once
// An allocator whose vectors grow without setting the new elements, for storage about to be
// overwritten (a file read into it). Every growth that must give zeros says so: resize(n, 0),
// assign(n, 0). Internal to the runtime.
#include <cstddef>
#include <memory>
#include <new>
#include <utility>

namespace rt::detail {

template <class T>
struct UninitialisedAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UninitialisedAllocator<U>;
    };
    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    // Storage that cannot be had throws std::bad_alloc, which the buffers turn into a report. It is
    // asked for without throwing: AddressSanitizer's throwing operator new ends the program instead
    // (its nothrow form gives null under allocator_may_return_null).
    T* allocate(std::size_t n) {
        if (n > std::allocator_traits<std::allocator<T>>::max_size(*this)) throw std::bad_array_new_length();
        void* p = ::operator new(n * sizeof(T), std::nothrow);
        if (p == nullptr) throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, std::size_t) noexcept { ::operator delete(p); }
};

}  // namespace rt::detail
