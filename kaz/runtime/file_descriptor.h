#pragma once
// An open file descriptor, closed when its owner goes. Internal to the runtime.
#include <unistd.h>

namespace rt::detail {

struct FileDescriptor {
    int fd;
    explicit FileDescriptor(int descriptor) : fd(descriptor) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace rt::detail
