#pragma once
// A move-only owner of one resource handle, for a function's temporaries: the resource is freed when
// the owner goes (on every return and when an error unwinds), unless release() handed it on. Records
// that keep resources keep plain handles. Each kind's header that allows it declares free_handle(its
// handle), which calls the kind's own free script.
#include <utility>

namespace rt {

template <class Handle>
class Owned {
  public:
    Owned() = default;
    explicit Owned(Handle handle) : handle_(handle) {}
    Owned(Owned&& other) noexcept : handle_(other.release()) {}
    // The resource held before is freed first.
    Owned& operator=(Owned&& other) noexcept {
        reset(other.release());
        return *this;
    }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    ~Owned() { reset(); }

    Handle get() const { return handle_; }
    bool valid() const { return handle_.valid(); }
    // Hands the resource on: the owner holds none afterwards.
    [[nodiscard]] Handle release() { return std::exchange(handle_, Handle{}); }
    // Frees what is held and holds `handle` instead.
    void reset(Handle handle = Handle{}) {
        const Handle old = std::exchange(handle_, handle);
        if (old.valid()) free_handle(old);
    }

  private:
    Handle handle_;
};

}  // namespace rt
