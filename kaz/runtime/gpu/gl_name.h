#pragma once
// A move-only owner of a GL object name: the object is deleted when its owner goes or is given another
// (internal.h names one per kind, with the function that deletes it). Owners may only go while the
// context is current, so storage that holds them lives as long as the process and is emptied by
// gpu_close (see process_lifetime).
#include <epoxy/gl.h>

#include <utility>

namespace rt::gpu_detail {

template <void (*Delete)(GLuint)>
class GlName {
  public:
    GlName() = default;
    explicit GlName(GLuint name) : name_(name) {}
    GlName(GlName&& other) noexcept : name_(std::exchange(other.name_, 0)) {}
    // The object held before is deleted first.
    GlName& operator=(GlName&& other) noexcept {
        if (this != &other) {
            if (name_ != 0) Delete(name_);
            name_ = std::exchange(other.name_, 0);
        }
        return *this;
    }
    GlName(const GlName&) = delete;
    GlName& operator=(const GlName&) = delete;
    ~GlName() {
        if (name_ != 0) Delete(name_);
    }

    // 0 for none.
    GLuint get() const { return name_; }
    explicit operator bool() const { return name_ != 0; }

  private:
    GLuint name_ = 0;
};

// Storage that owns GL objects and is never destroyed: at process exit the GL driver may already be
// gone, and an owner going then would call into it. gpu_close frees what it holds, in order.
template <class T>
T& process_lifetime() {
    return *new T;
}

}  // namespace rt::gpu_detail
