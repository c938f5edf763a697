#include <kaz/runtime/file_replace.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <kaz/runtime/files.h>

namespace rt {
namespace {

std::string failed(const char* step) {
    return std::string(step) + " (" + std::strerror(errno) + ")";
}

// The file a write to path replaces: a link's final target, so that the link survives.
std::string final_target(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
    return real ? std::string(real.get()) : path;  // a dangling link is replaced itself
}

// Creates a new temporary file beside target; -1 (errno set) when the folder takes none.
int create_temporary(const std::string& target, std::string& temp) {
    static std::atomic<unsigned> counter{0};
    const auto cut = target.find_last_of('/');
    const std::string folder = cut == std::string::npos ? std::string() : target.substr(0, cut + 1);
    const std::string name = cut == std::string::npos ? target : target.substr(cut + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp =
            folder + "." + name + "." + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp";
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

bool write_all(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

WriteResult file_replace(std::string_view path, std::span<const std::uint8_t> bytes) {
    const std::string target = final_target(resolve_path(path));
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return {"it is not a regular file"};

    std::string temp;
    const int fd = create_temporary(target, temp);
    if (fd < 0) return {failed("no file can be created in its folder")};
    std::string error;
    if (!write_all(fd, bytes)) {
        error = failed("writing failed");
    } else if (::fsync(fd) != 0) {
        error = failed("flushing to the disk failed");
    }
    // A close can report a write the kernel deferred: it counts as much as the write.
    if (::close(fd) != 0 && error.empty()) error = failed("closing failed");
    if (error.empty() && ::rename(temp.c_str(), target.c_str()) != 0)
        error = failed("replacing the file failed");
    if (!error.empty()) ::unlink(temp.c_str());
    return {error};
}

}  // namespace rt
