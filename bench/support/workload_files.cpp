/*
 * Creates, caches and reads the large input files of the benchmarks, and tunes the allocator for
 * them. File errors caught here end the process with a message.
 */
#include "bench/support/workload_files.h"

#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace kaz::bench {
namespace {

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    std::exit(1);
}

}  // namespace

std::string workload_path(const std::string& name) {
    const char* env = std::getenv("KAZ_BENCH_WORKLOADS");
    const std::filesystem::path folder = env && *env ? env : KAZ_BENCH_WORKLOADS;
    std::filesystem::create_directories(folder);
    return (folder / name).string();
}

void ensure_workload_file(const std::string& path, std::uint64_t size,
                          const std::function<void(std::FILE*)>& write) {
    std::error_code ec;
    const auto present = std::filesystem::file_size(path, ec);
    // With size 0 an existing file is accepted whatever it holds, so it has to be deleted before
    // changed contents are written.
    if (!ec && (size == 0 || present == size)) return;
    std::fprintf(stderr, "writing %s\n", path.c_str());
    // Written under a temporary name and renamed once complete, so an interrupted run leaves no
    // partial file that a later run would accept.
    const std::string part = path + ".part";
    std::FILE* out = std::fopen(part.c_str(), "wb");
    if (!out) fail("cannot write " + part);
    static char buffer[1 << 20];
    std::setvbuf(out, buffer, _IOFBF, sizeof buffer);
    write(out);
    // Closing flushes the last buffered bytes, so a full disk may first show up here.
    if (std::fclose(out) != 0) fail("cannot write " + part);
    const auto written = std::filesystem::file_size(part, ec);
    if (ec || (size != 0 && written != size))
        fail(part + " came out at " + std::to_string(written) + " bytes, not " + std::to_string(size));
    std::filesystem::rename(part, path);
}

FileBytes read_whole_file(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) fail("cannot open " + path);
    struct stat st {};
    if (::fstat(fd, &st) != 0) fail("cannot stat " + path);
    FileBytes file;
    file.size = static_cast<std::size_t>(st.st_size);
    file.data.reset(new char[file.size]);
    std::size_t done = 0;
    while (done < file.size) {
        // A read may return less than asked, hence the loop; 0 means the file ended before its
        // stated size.
        const ssize_t n = ::read(fd, file.data.get() + done, file.size - done);
        if (n <= 0) fail("cannot read " + path);
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return file;
}

void use_fresh_memory_for_large_blocks() {
    // Setting the threshold also stops glibc from raising it when a mapped block is freed, which
    // would move later large blocks onto the heap.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 20);
}

}  // namespace kaz::bench
