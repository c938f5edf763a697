/*
 * Provides the room for a result: the span version refuses with a debug message when too small,
 * the vector version picks its inline buffer or a heap vector by length.
 */
#include <kaz/animation/result_storage.h>

#include <string>

#include <kaz/runtime/report.h>

double* KazSpanStorage::reserve(std::size_t n) {
    if (n > out_.size()) {
        rt::show_debug_message(std::string("Script ") + script_ + " failed: the storage holds " +
                               std::to_string(out_.size()) + " values, the result needs " +
                               std::to_string(n));
        return nullptr;
    }
    written_ = n;
    return out_.data();
}

double* KazVectorStorage::reserve(std::size_t n) {
    size_ = n;
    inBuffer_ = n <= kBufferValues;
    if (inBuffer_) return buffer_;
    large_.resize(n);
    return large_.data();
}

std::vector<double> KazVectorStorage::take() {
    if (inBuffer_) return std::vector<double>(buffer_, buffer_ + size_);
    // Also reached when reserve was not called; large_ is then still empty, which gives the empty
    // result.
    return std::move(large_);
}
