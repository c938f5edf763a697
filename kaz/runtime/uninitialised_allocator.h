#pragma once
// An allocator whose vectors grow without setting the new elements, for storage about to be
// overwritten (a file read into it). Every growth that must give zeros says so: resize(n, 0),
// assign(n, 0). Internal to the runtime.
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
};

}  // namespace rt::detail
