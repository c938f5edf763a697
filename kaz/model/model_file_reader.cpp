/*
 * Reads values from a byte buffer and gathers what goes wrong along the way. An overrun or a
 * refused value is only noted and reading goes on, while a stop tells the section readers to give
 * up. These marks are never reset, so one reader serves one load.
 */
#include <kaz/model/model_file_reader.h>

#include <algorithm>
#include <utility>

ModelFileReader::ModelFileReader(rt::Buffer file) : file_(file), size_(rt::buffer_get_size(file)) {}

void ModelFileReader::seek(double offset) {
    // Offsets are 32-bit words from the file: clamp before narrowing.
    if (offset > static_cast<double>(size_)) ranPastEnd_ = true;
    const double at = std::clamp(offset, 0.0, static_cast<double>(size_));
    rt::buffer_seek(file_, rt::buffer_seek_start, static_cast<std::int64_t>(at));
}

double ModelFileReader::read(rt::BufferType type) {
    if (left() < rt::buffer_sizeof(type)) ranPastEnd_ = true;
    return rt::buffer_read(file_, type);
}

std::string ModelFileReader::read_string() {
    // Kept because the read moves the position: a three-letter text at 10 needs 14 bytes with its
    // NUL, so in a 13-byte file it counts as an overrun.
    const std::int64_t start = tell();
    std::string text = rt::buffer_read_string(file_, rt::buffer_string);
    // Without a terminating NUL the read stopped at the end.
    if (start + static_cast<std::int64_t>(text.size()) + 1 > size_) ranPastEnd_ = true;
    return text;
}

std::int64_t ModelFileReader::tell() const {
    return rt::buffer_tell(file_);
}
std::int64_t ModelFileReader::left() const {
    return size_ - tell();
}

bool ModelFileReader::require(double bytes, std::string_view what) {
    // Compared as doubles, since a 32-bit count of 4294967295 times 4 gives 17179869180, which
    // would wrap in 32 bits.
    if (bytes > static_cast<double>(left())) {
        stop(std::string(what) + " does not fit in the file");
        return false;
    }
    // Only a file over 2 GiB gets here with a larger size.
    if (bytes > kMaxBlockBytes) {
        stop(std::string(what) + " does not fit in the 2 GiB the reader supports for one block");
        return false;
    }
    return true;
}

void ModelFileReader::stop(std::string reason) {
    if (stopped_) return;
    damage_ = std::move(reason);
    stopped_ = true;
}

bool ModelFileReader::skip(double bytes, std::string_view what) {
    if (!require(bytes, what)) return false;
    rt::buffer_seek(file_, rt::buffer_seek_relative, static_cast<std::int64_t>(bytes));
    return true;
}

void ModelFileReader::refuse(std::string reason) {
    // The text doubles as the mark failed() looks for, so a reason must not be empty; the first
    // one is kept.
    if (refusal_.empty()) refusal_ = std::move(reason);
}

std::string ModelFileReader::reason() const {
    if (stopped_) return damage_;
    if (!refusal_.empty()) return refusal_;
    if (ranPastEnd_) return "the file ends early";
    return {};
}
