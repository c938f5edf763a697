#pragma once
// Typed handles for platform resources. A handle is a small number, as the toolkit stores resources in
// its records and passes them around as numbers; -1 means "none". A function's temporaries are held
// by an rt::Owned<Handle> (kaz/runtime/owned.h), which frees them on every path.
#include <compare>

#include <kaz/runtime/owned.h>

namespace rt {

template <class Tag>
struct Handle {
    int id = -1;

    constexpr Handle() = default;
    constexpr explicit Handle(int value) : id(value) {}
    constexpr bool valid() const { return id >= 0; }
    constexpr explicit operator bool() const { return valid(); }
    constexpr auto operator<=>(const Handle&) const = default;
};

}  // namespace rt
