/*
 * Turns the toolkit's paths into absolute ones, answers questions about files and folders, and
 * reads text either line by line or in large blocks. Every function that takes a file or folder to
 * look at goes through resolve_path first, which leans on the folder held in working(). Opened
 * text files live in g_text_files, and a handle's id is an index into it. The folders and that
 * list are shared by all callers without a lock.
 */
#include <kaz/runtime/files.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include <kaz/runtime/file_descriptor.h>

namespace fs = std::filesystem;

namespace rt {
namespace {

// Folders are held absolute: the toolkit builds paths from them and resolves those again, which
// would put a relative folder under itself.
std::string with_slash(std::string p) {
    // With the current folder "/home/u", "data\maps" becomes "/home/u/data/maps/". The closing
    // slash lets callers append a name directly.
    for (char& c : p)
        if (c == '\\') c = '/';
    std::error_code ec;
    if (p.empty() || p.front() != '/') {
        if (const fs::path abs = fs::absolute(p, ec); !ec) p = abs.string();
    }
    if (p.empty() || p.back() != '/') p += '/';
    return p;
}

// The first variable that is set and not empty wins; an empty one counts as unset.
std::string default_save_directory() {
    if (const char* env = std::getenv("KAZ_SAVE_DIR"); env && *env) return with_slash(env);
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return with_slash(std::string(xdg) + "/kaz");
    if (const char* home = std::getenv("HOME"); home && *home)
        return with_slash(std::string(home) + "/.local/share/kaz");
    return with_slash(fs::temp_directory_path().string() + "/kaz");
}

std::string& working() {
    // Worked out once, on first use: later changes to the environment or the process's current
    // folder do not move it.
    static std::string dir = [] {
        if (const char* env = std::getenv("KAZ_DATA_DIR"); env && *env) return with_slash(env);
        return with_slash(fs::current_path().string());
    }();
    return dir;
}

std::string& save() {
    static std::string dir = default_save_directory();
    return dir;
}

struct TextFileData {
    std::string text;
    std::size_t pos = 0;
};
// Closing empties a slot but never removes it, so ids are not reused and an old handle finds null
// instead of another file.
std::vector<std::unique_ptr<TextFileData>> g_text_files;

// Null for a negative id, one past the list, or a closed file; the callers below all rely on this
// check.
TextFileData* get(TextFile f) {
    if (f.id < 0 || static_cast<std::size_t>(f.id) >= g_text_files.size()) return nullptr;
    return g_text_files[f.id].get();
}

}  // namespace

const std::string& working_directory() {
    return working();
}
void set_working_directory(std::string_view path) {
    working() = with_slash(std::string(path));
}
const std::string& game_save_id() {
    return save();
}
void set_save_directory(std::string_view path) {
    save() = with_slash(std::string(path));
}

// No separator is added because working() already ends with "/". An absolute path passes through,
// so resolving twice is harmless.
std::string resolve_path(std::string_view path) {
    std::string p(path);
    for (char& c : p)
        if (c == '\\') c = '/';
    if (!p.empty() && p.front() == '/') return p;
    return working() + p;
}

bool file_exists(std::string_view path) {
    std::error_code ec;
    return fs::is_regular_file(resolve_path(path), ec);
}

std::int64_t file_size(std::string_view path) {
    std::error_code ec;
    const std::string p = resolve_path(path);
    if (!fs::is_regular_file(p, ec)) return -1;
    // Checked again after the call, since the file may vanish between the two queries.
    const auto size = fs::file_size(p, ec);
    return ec ? -1 : static_cast<std::int64_t>(size);
}

bool file_delete(std::string_view path) {
    std::error_code ec;
    return fs::remove(resolve_path(path), ec);
}

bool directory_exists(std::string_view path) {
    std::error_code ec;
    return fs::is_directory(resolve_path(path), ec);
}

// create_directories returns false when the folder already exists, so success is judged by the
// error code alone.
bool directory_create(std::string_view path) {
    std::error_code ec;
    fs::create_directories(resolve_path(path), ec);
    return !ec;
}

std::vector<std::string> directory_entry_names(std::string_view path) {
    std::vector<std::string> names;
    std::error_code ec;
    // An error while stepping ends the loop and keeps the names gathered so far.
    for (fs::directory_iterator it(resolve_path(path), ec), end; !ec && it != end; it.increment(ec)) {
        names.push_back(it->path().filename().string());
    }
    return names;
}

std::string filename_name(std::string_view path) {
    const auto cut = path.find_last_of("\\/");
    return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

// Looks only at the name, so a dot in a folder does not count: "v1.2/readme" gives "", "a.tar.gz"
// gives ".gz".
std::string filename_ext(std::string_view path) {
    const std::string name = filename_name(path);
    const auto dot = name.find_last_of('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

// The whole text is read into memory and the file closed at once; later changes on disk are not
// seen.
TextFile file_text_open_read(std::string_view path) {
    std::error_code ec;
    const std::string p = resolve_path(path);
    if (!fs::is_regular_file(p, ec)) return TextFile();
    FILE* f = std::fopen(p.c_str(), "rb");
    if (!f) return TextFile();
    auto data = std::make_unique<TextFileData>();
    char chunk[4096];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) data->text.append(chunk, n);
    std::fclose(f);
    g_text_files.push_back(std::move(data));
    return TextFile(static_cast<int>(g_text_files.size() - 1));
}

// Stops at the break without passing it, so a second call before file_text_readln returns "". For
// "ab\r\ncd" it returns "ab" and leaves pos at 2; file_text_readln then finds "\n" at 3 and sets
// pos to 4.
std::string file_text_read_string(TextFile file) {
    TextFileData* d = get(file);
    if (!d) return {};
    // Scanned once for either break (find_first_of would search the set at every character).
    const char* const text = d->text.data();
    std::size_t end = d->pos;
    while (end < d->text.size() && text[end] != '\r' && text[end] != '\n') ++end;
    std::string line = d->text.substr(d->pos, end - d->pos);
    d->pos = end;
    return line;
}

void file_text_readln(TextFile file) {
    TextFileData* d = get(file);
    if (!d) return;
    std::size_t end = d->text.find('\n', d->pos);
    d->pos = end == std::string::npos ? d->text.size() : end + 1;
}

// An invalid or closed handle counts as ended, so a loop that waits for the end stops.
bool file_text_eof(TextFile file) {
    TextFileData* d = get(file);
    return !d || d->pos >= d->text.size();
}

void file_text_close(TextFile file) {
    if (get(file)) g_text_files[file.id].reset();
}

bool file_text_read_blocks(std::string_view path, const std::function<void(std::string_view)>& take) {
    std::error_code ec;
    const std::string p = resolve_path(path);
    if (!fs::is_regular_file(p, ec)) return false;
    const detail::FileDescriptor file(::open(p.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.fd < 0) return false;
    struct stat info {};
    // Only a hint for growing the block; 0 when the size is unknown.
    const std::size_t size = ::fstat(file.fd, &info) == 0 && info.st_size > 0 ? std::size_t(info.st_size) : 0;
    // One block, reused: the text is never all in memory at once. What follows the last "\n" of a
    // block moves to the block's start and waits for the rest of its line.
    std::size_t capacity = std::size_t{1} << 20;
    auto block = std::make_unique_for_overwrite<char[]>(capacity);
    std::size_t kept = 0, done = 0;
    while (true) {
        // Without growing, the read would ask for 0 bytes and look like the end of the file. For a
        // 10 MiB file without "\n", the full 1 MiB block grows to 10 MiB plus 1 byte; the spare
        // byte lets the next read find the end without growing again.
        if (kept == capacity) {
            // A line fills the whole block: room for the rest of the file at once, rather than
            // growing the block (and copying the line) again and again.
            capacity = std::max(2 * capacity, kept + (size - std::min(size, done)) + 1);
            auto larger = std::make_unique_for_overwrite<char[]>(capacity);
            std::memcpy(larger.get(), block.get(), kept);
            block = std::move(larger);
        }
        const ssize_t n = ::read(file.fd, block.get() + kept, capacity - kept);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
        const std::size_t filled = kept + static_cast<std::size_t>(n);
        // What was kept holds no "\n": only the bytes just read need a look.
        const void* last = ::memrchr(block.get() + kept, '\n', static_cast<std::size_t>(n));
        kept = filled;
        if (last == nullptr) continue;
        // With "ab\ncd\nef" in the block, the last "\n" is at 5, so lines is 6: "ab\ncd\n" is
        // handed on and "ef" moves to the front with kept at 2.
        const auto lines = static_cast<std::size_t>(static_cast<const char*>(last) - block.get()) + 1;
        take(std::string_view(block.get(), lines));
        // The two ranges can overlap, which memcpy does not allow.
        std::memmove(block.get(), block.get() + lines, filled - lines);
        kept = filled - lines;
    }
    if (kept > 0) take(std::string_view(block.get(), kept));
    return true;
}

}  // namespace rt
