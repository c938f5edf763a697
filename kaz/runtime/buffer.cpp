#include <kaz/runtime/buffer.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include <kaz/runtime/file_descriptor.h>
#include <kaz/runtime/file_replace.h>
#include <kaz/runtime/files.h>
#include <kaz/runtime/id_table.h>
#include <kaz/runtime/report.h>
#include <kaz/runtime/uninitialised_allocator.h>

static_assert(std::endian::native == std::endian::little, "buffers are stored little-endian");

namespace rt {
namespace {

// A file is read straight into a buffer's bytes, so their growth leaves new bytes unset; every growth
// that must give zeros says so.
using Bytes = std::vector<std::uint8_t, detail::UninitialisedAllocator<std::uint8_t>>;

struct BufferData {
    Bytes bytes;
    BufferKind kind = buffer_fixed;
    std::size_t pos = 0;
    std::uint64_t changes = 1;  // see buffer_changes; 0 is left for no buffer
};

// Looked up from any thread while others make and delete buffers (see buffer.h).
constinit detail::IdTable<BufferData> g_buffers;

BufferData* get(Buffer b) {
    return g_buffers.get(b.id);
}

// Handles are never reused, so a stale handle names nothing instead of another buffer. Throws
// std::bad_alloc, the data left with the caller, when the table cannot take them.
Buffer add(std::unique_ptr<BufferData>& data) {
    return Buffer(g_buffers.add(data));
}

template <class T>
T load_le(const std::uint8_t* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

double decode(BufferType type, const std::uint8_t* p) {
    switch (type) {
        case BufferType::u8:
        case BufferType::boolean:
            return p[0];
        case BufferType::s8:
            return static_cast<std::int8_t>(p[0]);
        case BufferType::u16:
            return load_le<std::uint16_t>(p);
        case BufferType::s16:
            return load_le<std::int16_t>(p);
        case BufferType::u32:
            return load_le<std::uint32_t>(p);
        case BufferType::s32:
            return load_le<std::int32_t>(p);
        case BufferType::f32:
            return load_le<float>(p);
        case BufferType::f64:
            return load_le<double>(p);
        default:
            return 0.0;
    }
}

// Integers wrap as the unsigned conversion of the truncated value does.
template <class T>
void store_int(std::uint8_t* p, double value) {
    const double t = std::isfinite(value) ? std::trunc(value) : 0.0;
    const auto wide = static_cast<std::int64_t>(std::clamp(t, -9.2e18, 9.2e18));
    const T v = static_cast<T>(wide);
    std::memcpy(p, &v, sizeof v);
}

void encode(BufferType type, std::uint8_t* p, double value) {
    switch (type) {
        case BufferType::u8:
        case BufferType::boolean:
            store_int<std::uint8_t>(p, value);
            break;
        case BufferType::s8:
            store_int<std::int8_t>(p, value);
            break;
        case BufferType::u16:
            store_int<std::uint16_t>(p, value);
            break;
        case BufferType::s16:
            store_int<std::int16_t>(p, value);
            break;
        case BufferType::u32:
            store_int<std::uint32_t>(p, value);
            break;
        case BufferType::s32:
            store_int<std::int32_t>(p, value);
            break;
        case BufferType::f32: {
            const float f = static_cast<float>(value);
            std::memcpy(p, &f, sizeof f);
            break;
        }
        case BufferType::f64:
            std::memcpy(p, &value, sizeof value);
            break;
        default:
            break;
    }
}

// The reasons an operation is refused, in its report: the buffer is left as it was.
constexpr const char* kNegativeSize = "the size is negative";
constexpr const char* kNegativeOffset = "the offset is negative";
constexpr const char* kNoMemory = "not enough memory";

// Runs an allocation of the bytes; false when the memory cannot hold them (std::bad_alloc) or they
// are more than a vector can hold (std::length_error). Either leaves the bytes as they were, so that
// an absurd size is refused instead of thrown: only show_error throws.
template <class Allocation>
bool allocated(Allocation&& allocation) {
    try {
        allocation();
        return true;
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    return false;
}

// A new buffer with the bytes `fill` gives it; none (the caller reports) when they cannot be had.
template <class Fill>
Buffer add_filled(BufferKind kind, Fill&& fill) {
    Buffer made;
    allocated([&] {
        auto d = std::make_unique<BufferData>();
        fill(d->bytes);
        d->kind = kind;
        made = add(d);
    });
    return made;
}

// Grows the bytes to end, the new ones zero; reports when they cannot be had.
bool grow(Bytes& bytes, std::size_t end) {
    if (allocated([&] { bytes.resize(end, 0); })) return true;
    report_error("Could not grow the buffer to " + std::to_string(end) + " bytes: " + kNoMemory);
    return false;
}

// Makes room for size bytes at offset: grows a grow buffer, otherwise reports when they do not fit.
bool ensure_writable(BufferData& d, std::size_t offset, std::size_t size) {
    ++d.changes;
    if (offset + size <= d.bytes.size()) return true;
    if (d.kind == buffer_grow) return grow(d.bytes, offset + size);  // the size is the end of the last write
    report_error(kWriteOutsideBuffer);
    return false;
}

// The whole file, read straight into the buffer's bytes: a model file is read whole at every load,
// so its bytes are written once, neither zero-filled first nor grown into. A file that grows or
// shrinks while it is read is taken as far as the reads go.
bool read_whole(int fd, Bytes& bytes) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) return false;
    bytes.resize(info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : 0);
    std::size_t done = 0;
    while (true) {
        if (done == bytes.size()) {
            // At the size the file had: one more byte says whether it has grown since.
            std::uint8_t next;
            const ssize_t n = ::read(fd, &next, 1);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return false;
            if (n == 0) break;
            bytes.resize(std::max<std::size_t>(2 * done, 1 << 16));
            bytes[done++] = next;
        }
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    bytes.resize(done);
    return true;
}

}  // namespace

int buffer_sizeof(BufferType type) {
    switch (type) {
        case BufferType::u8:
        case BufferType::s8:
        case BufferType::boolean:
            return 1;
        case BufferType::u16:
        case BufferType::s16:
            return 2;
        case BufferType::u32:
        case BufferType::s32:
        case BufferType::f32:
            return 4;
        case BufferType::f64:
            return 8;
        default:
            return 0;
    }
}

Buffer buffer_create(std::int64_t size, BufferKind kind, int) {
    const auto refuse = [&](const char* why) {
        report_error("Could not create a buffer of " + std::to_string(size) + " bytes: " + why);
        return Buffer();
    };
    if (size < 0) return refuse(kNegativeSize);
    const Buffer made =
        add_filled(kind, [&](Bytes& bytes) { bytes.assign(static_cast<std::size_t>(size), 0); });
    return made.valid() ? made : refuse(kNoMemory);
}

void buffer_delete(Buffer b) {
    g_buffers.take(b.id);
}

bool buffer_exists(Buffer b) {
    return get(b) != nullptr;
}

Buffer buffer_load(std::string_view path) {
    if (!file_exists(path)) return Buffer();  // a folder opens as a stream but is no file
    const detail::FileDescriptor in(::open(resolve_path(path).c_str(), O_RDONLY | O_CLOEXEC));
    if (in.fd < 0) return Buffer();
    auto d = std::make_unique<BufferData>();
    bool read = false;
    if (!allocated([&] { read = read_whole(in.fd, d->bytes); })) {
        report_error("Could not load " + std::string(path) + " into a buffer: " + kNoMemory + " for its " +
                     std::to_string(file_size(path)) + " bytes");
        return Buffer();
    }
    if (!read) return Buffer();
    d->kind = buffer_grow;
    Buffer made;
    if (!allocated([&] { made = add(d); }))
        report_error("Could not load " + std::string(path) + " into a buffer: " + kNoMemory);
    return made;
}

bool buffer_save(Buffer b, std::string_view path) {
    BufferData* d = get(b);
    const WriteResult written = d ? file_replace(path, d->bytes) : WriteResult{"the buffer does not exist"};
    if (!written) report_error("Could not save the buffer to " + std::string(path) + ": " + written.error);
    return static_cast<bool>(written);
}

double buffer_peek(Buffer b, std::int64_t offset, BufferType type) {
    BufferData* d = get(b);
    const int n = buffer_sizeof(type);
    if (!d || n == 0 || offset < 0 || static_cast<std::uint64_t>(offset) + n > d->bytes.size()) {
        report_error(kReadOutsideBuffer);
        return 0.0;
    }
    return decode(type, d->bytes.data() + offset);
}

double buffer_read(Buffer b, BufferType type) {
    BufferData* d = get(b);
    if (!d) {
        report_error(kReadOutsideBuffer);
        return 0.0;
    }
    if (type == buffer_string || type == buffer_text) {
        buffer_read_string(b, type);
        return 0.0;
    }
    const std::size_t n = static_cast<std::size_t>(buffer_sizeof(type));
    if (d->pos + n > d->bytes.size()) {
        report_error(kReadOutsideBuffer);
        return 0.0;
    }
    const double v = decode(type, d->bytes.data() + d->pos);
    d->pos += n;
    return v;
}

std::string buffer_read_string(Buffer b, BufferType type) {
    BufferData* d = get(b);
    if (!d || d->pos >= d->bytes.size()) {
        report_error(kReadOutsideBuffer);
        return {};
    }
    const auto* begin = d->bytes.data() + d->pos;
    const auto* end = d->bytes.data() + d->bytes.size();
    const auto* nul = type == buffer_text ? end : std::find(begin, end, std::uint8_t{0});
    std::string s;
    if (!allocated([&] { s.assign(begin, nul); })) {
        report_error("Could not read a string of " + std::to_string(nul - begin) +
                     " bytes from the buffer: " + kNoMemory);
        return {};
    }
    if (type == buffer_text) {
        d->pos = d->bytes.size();
        return s;
    }
    if (nul == end) {
        report_error(kReadOutsideBuffer);
        d->pos = d->bytes.size();
    } else {
        d->pos += s.size() + 1;
    }
    return s;
}

void buffer_write(Buffer b, BufferType type, double value) {
    BufferData* d = get(b);
    const std::size_t n = static_cast<std::size_t>(buffer_sizeof(type));
    if (!d || n == 0) return;
    if (!ensure_writable(*d, d->pos, n)) return;
    encode(type, d->bytes.data() + d->pos, value);
    d->pos += n;
}

void buffer_write_string(Buffer b, BufferType type, std::string_view text) {
    BufferData* d = get(b);
    if (!d) return;
    const std::size_t n = text.size() + (type == buffer_text ? 0 : 1);
    if (!ensure_writable(*d, d->pos, n)) return;
    std::memcpy(d->bytes.data() + d->pos, text.data(), text.size());
    if (type != buffer_text) d->bytes[d->pos + text.size()] = 0;
    d->pos += n;
}

void buffer_poke(Buffer b, std::int64_t offset, BufferType type, double value) {
    BufferData* d = get(b);
    const int n = buffer_sizeof(type);
    if (!d || n == 0) return;
    if (offset < 0) return report_error(kWriteOutsideBuffer);
    if (!ensure_writable(*d, static_cast<std::size_t>(offset), static_cast<std::size_t>(n))) return;
    encode(type, d->bytes.data() + offset, value);
}

void buffer_seek(Buffer b, SeekBase base, std::int64_t offset) {
    BufferData* d = get(b);
    if (!d) return;
    const auto size = static_cast<std::int64_t>(d->bytes.size());
    std::int64_t from = 0;
    if (base == buffer_seek_relative) from = static_cast<std::int64_t>(d->pos);
    if (base == buffer_seek_end) from = size;
    // from is 0..size, so only a forward offset can overflow: it lands past the end anyway.
    const std::int64_t p = offset > size - from ? size : from + offset;
    d->pos = static_cast<std::size_t>(std::clamp<std::int64_t>(p, 0, size));
}

std::int64_t buffer_tell(Buffer b) {
    BufferData* d = get(b);
    return d ? static_cast<std::int64_t>(d->pos) : 0;
}

std::int64_t buffer_get_size(Buffer b) {
    BufferData* d = get(b);
    return d ? static_cast<std::int64_t>(d->bytes.size()) : 0;
}

void buffer_copy(Buffer source, std::int64_t offset, std::int64_t size, Buffer destination,
                 std::int64_t dest_offset) {
    BufferData* s = get(source);
    BufferData* t = get(destination);
    if (!s || !t) return;
    if (size < 0)
        return report_error("Could not copy " + std::to_string(size) +
                            " bytes between buffers: " + kNegativeSize);
    if (offset < 0)
        return report_error("Could not copy from offset " + std::to_string(offset) +
                            " of the buffer: " + kNegativeOffset);
    if (dest_offset < 0) return report_error(kWriteOutsideBuffer);
    if (size == 0) return;
    const std::size_t from = static_cast<std::size_t>(offset);
    if (from >= s->bytes.size()) return;
    std::size_t n = std::min(static_cast<std::size_t>(size), s->bytes.size() - from);
    const std::size_t to = static_cast<std::size_t>(dest_offset);
    if (to + n > t->bytes.size()) {
        if (t->kind == buffer_grow) {
            if (!grow(t->bytes, to + n)) return;
        } else if (to >= t->bytes.size()) {
            return;
        } else {
            n = t->bytes.size() - to;
        }
    }
    ++t->changes;
    std::memmove(t->bytes.data() + to, s->bytes.data() + from, n);
}

void buffer_resize(Buffer b, std::int64_t new_size) {
    BufferData* d = get(b);
    if (!d) return;
    const auto refuse = [&](const char* why) {
        report_error("Could not resize the buffer to " + std::to_string(new_size) + " bytes: " + why);
    };
    if (new_size < 0) return refuse(kNegativeSize);
    if (!allocated([&] { d->bytes.resize(static_cast<std::size_t>(new_size), 0); })) return refuse(kNoMemory);
    ++d->changes;
    d->pos = std::min(d->pos, d->bytes.size());
}

void buffer_fill(Buffer b, std::int64_t offset, BufferType type, double value, std::int64_t size) {
    BufferData* d = get(b);
    const int n = buffer_sizeof(type);
    if (!d || n == 0) return;
    if (offset < 0) return report_error(kWriteOutsideBuffer);
    if (size < 0)
        return report_error("Could not fill " + std::to_string(size) +
                            " bytes of the buffer: " + kNegativeSize);
    if (size == 0) return;
    const std::size_t end =
        std::min(static_cast<std::size_t>(offset) + static_cast<std::size_t>(size), d->bytes.size());
    ++d->changes;
    for (std::size_t p = static_cast<std::size_t>(offset); p + n <= end; p += n)
        encode(type, d->bytes.data() + p, value);
}

std::span<std::uint8_t> buffer_bytes(Buffer b) {
    BufferData* d = get(b);
    if (!d) return {};
    ++d->changes;
    return {d->bytes.data(), d->bytes.size()};
}

std::span<const std::uint8_t> buffer_read_bytes(Buffer b) {
    const BufferData* d = get(b);
    if (!d) return {};
    return {d->bytes.data(), d->bytes.size()};
}

std::uint64_t buffer_changes(Buffer b) {
    const BufferData* d = get(b);
    return d ? d->changes : 0;
}

BufferContents buffer_contents(Buffer b) {
    const BufferData* d = get(b);
    if (!d) return {};
    return {{d->bytes.data(), d->bytes.size()}, d->changes};
}

Buffer buffer_create_from_bytes(std::span<const std::uint8_t> bytes, BufferKind kind) {
    const Buffer made = add_filled(kind, [&](Bytes& copy) { copy.assign(bytes.begin(), bytes.end()); });
    if (!made.valid())
        report_error("Could not create a buffer of " + std::to_string(bytes.size()) + " bytes: " + kNoMemory);
    return made;
}

std::shared_ptr<const std::uint8_t> buffer_release_bytes(Buffer b) {
    BufferData* d = get(b);
    if (!d) return {};
    // A moved vector keeps its storage, so views into the bytes outlive the buffer.
    const auto bytes = std::make_shared<const Bytes>(std::move(d->bytes));
    g_buffers.take(b.id);
    return {bytes, bytes->data()};
}

int buffer_live_count() {
    return g_buffers.live();
}

}  // namespace rt
