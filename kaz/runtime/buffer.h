#pragma once
// Little-endian byte buffers. A read past the end returns 0 (an empty string for strings) and reports
// "Attempting to read from outside the buffer, returning 0" each time; no operation touches memory
// outside the buffer. Seeks clamp the position to 0..size. Sizes and offsets are 64-bit: a buffer may
// hold more than 2 GiB.
//
// No call throws. One that would need more memory than can be had (a buffer made, loaded, copied or
// grown past it, whatever the size asked for, to 2^63 - 1), or is given a negative size or offset,
// is refused: it reports why ("Could not grow the buffer to <n> bytes: not enough memory", "Could
// not resize the buffer to -1 bytes: the size is negative"; a negative offset to write at is
// "Attempting to write outside the buffer") and leaves the buffer as it was.
//
// Threads: buffers may be made, loaded and deleted on several threads at once, and a buffer used on
// one thread while others are made, used and deleted on other threads; its handle finds it from any
// thread. One buffer is used by one thread at a time (even reads move its position), and a buffer
// made on one thread is used on another after a hand-over that orders them (the thread's start, a
// mutex, a release store read with acquire).
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include <kaz/runtime/handle.h>

namespace rt {

struct BufferTag;
using Buffer = Handle<BufferTag>;

enum class BufferKind { fixed, grow, wrap, fast };
inline constexpr BufferKind buffer_fixed = BufferKind::fixed;
inline constexpr BufferKind buffer_grow = BufferKind::grow;
inline constexpr BufferKind buffer_wrap = BufferKind::wrap;
inline constexpr BufferKind buffer_fast = BufferKind::fast;

enum class BufferType { u8, s8, u16, s16, u32, s32, f32, f64, boolean, string, text };
inline constexpr BufferType buffer_u8 = BufferType::u8;
inline constexpr BufferType buffer_s8 = BufferType::s8;
inline constexpr BufferType buffer_u16 = BufferType::u16;
inline constexpr BufferType buffer_s16 = BufferType::s16;
inline constexpr BufferType buffer_u32 = BufferType::u32;
inline constexpr BufferType buffer_s32 = BufferType::s32;
inline constexpr BufferType buffer_f32 = BufferType::f32;
inline constexpr BufferType buffer_f64 = BufferType::f64;
inline constexpr BufferType buffer_bool = BufferType::boolean;
inline constexpr BufferType buffer_string = BufferType::string;  // NUL-terminated
inline constexpr BufferType buffer_text = BufferType::text;      // no terminator

enum class SeekBase { start, relative, end };
inline constexpr SeekBase buffer_seek_start = SeekBase::start;
inline constexpr SeekBase buffer_seek_relative = SeekBase::relative;
inline constexpr SeekBase buffer_seek_end = SeekBase::end;

inline constexpr const char* kReadOutsideBuffer = "Attempting to read from outside the buffer, returning 0";
inline constexpr const char* kWriteOutsideBuffer = "Attempting to write outside the buffer";

// Size of a numeric type in bytes (0 for the string types).
int buffer_sizeof(BufferType type);

// Alignment is accepted for compatibility; every buffer of the toolkit uses 1 and no padding is made.
// An invalid handle (and the report) when refused.
Buffer buffer_create(std::int64_t size, BufferKind kind, int alignment);
void buffer_delete(Buffer buffer);
bool buffer_exists(Buffer buffer);
// Loads a whole file; an invalid handle when it cannot be read (reported when memory cannot hold it).
Buffer buffer_load(std::string_view path);
// Replaces the file with the whole buffer, or leaves it as it was (kaz/runtime/file_replace.h); false, and
// "Could not save the buffer to <path>: <what failed>" reported, when it cannot be written.
bool buffer_save(Buffer buffer, std::string_view path);

// Numeric reads and writes move the position. bool reads give the stored byte (0 to 255).
double buffer_read(Buffer buffer, BufferType type);
// buffer_string: up to the next NUL, moving past it; without a NUL before the end, the bytes up to
// the end and the report. buffer_text: the rest of the buffer. An empty string, the position kept,
// when memory cannot hold the text.
std::string buffer_read_string(Buffer buffer, BufferType type = buffer_string);
void buffer_write(Buffer buffer, BufferType type, double value);
void buffer_write_string(Buffer buffer, BufferType type, std::string_view text);

// Reads and writes at an absolute offset; the position does not move.
double buffer_peek(Buffer buffer, std::int64_t offset, BufferType type);
void buffer_poke(Buffer buffer, std::int64_t offset, BufferType type, double value);

void buffer_seek(Buffer buffer, SeekBase base, std::int64_t offset);
std::int64_t buffer_tell(Buffer buffer);
std::int64_t buffer_get_size(Buffer buffer);
// Copies size bytes of source from offset to destination at dest_offset, clipped to the source;
// a grow buffer grows to fit, others are clipped.
void buffer_copy(Buffer source, std::int64_t offset, std::int64_t size, Buffer destination,
                 std::int64_t dest_offset);
// New contents beyond the old size are zero.
void buffer_resize(Buffer buffer, std::int64_t new_size);
void buffer_fill(Buffer buffer, std::int64_t offset, BufferType type, double value, std::int64_t size);

// Direct access for the platform (vertex buffers, surfaces, files). Empty for an invalid handle.
// Taking the writable span counts as a change of the buffer (buffer_changes): write through it
// before the next operation on any buffer, and take it again for later writes.
std::span<std::uint8_t> buffer_bytes(Buffer buffer);
std::span<const std::uint8_t> buffer_read_bytes(Buffer buffer);
// Counts the operations that may have changed the buffer's bytes or size (writes, pokes, fills,
// copies into it, resizes, writable spans taken). Handles are never reused, so a handle and this
// count together name the buffer's contents: what is worked out from them stays true while both are
// the same. 0 for an invalid handle.
std::uint64_t buffer_changes(Buffer buffer);
// Both at once, for readers that keep what they work out from the bytes.
struct BufferContents {
    std::span<const std::uint8_t> bytes;
    std::uint64_t changes = 0;  // 0: no buffer
};
BufferContents buffer_contents(Buffer buffer);
Buffer buffer_create_from_bytes(std::span<const std::uint8_t> bytes, BufferKind kind = buffer_grow);
// Deletes the buffer but keeps its bytes, where they are, for as long as the returned owner (which
// points at the first of them) lives: what others hold of them stays valid. Empty for an invalid
// handle.
std::shared_ptr<const std::uint8_t> buffer_release_bytes(Buffer buffer);

// Buffers alive now; leak tests compare it before and after.
int buffer_live_count();

// How rt::Owned<Buffer> frees its buffer.
inline void free_handle(Buffer buffer) {
    buffer_delete(buffer);
}

}  // namespace rt
