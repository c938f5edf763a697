#pragma once
// Bounded reading of a model file held in a byte buffer. The reads behave as the runtime's do (past
// the end: 0, or an empty string, with the runtime's report), and they remember it. Sizes and counts
// from the file are checked against the bytes left with require() before anything is allocated or
// skipped; a size that does not fit marks the file damaged and the section readers stop.
//
// What the reader takes: files of up to 4 GiB (the reach of the format's 32-bit offsets; a larger one
// is refused before it is read) and blocks (vertex data, collision data, pixels) of under 2 GiB each
// (vertex buffers count their bytes in int). Past either, the file is refused as damaged, never misread.
#include <cstdint>
#include <string>
#include <string_view>

#include <kaz/runtime/buffer.h>

class ModelFileReader {
  public:
    static constexpr std::int64_t kMaxFileBytes = std::int64_t{1} << 32;
    static constexpr double kMaxBlockBytes = 2147483647.0;

    explicit ModelFileReader(rt::Buffer file);

    // Absolute position; an offset past the end leaves the position at the end.
    void seek(double offset);
    double read(rt::BufferType type);
    std::string read_string();

    std::int64_t tell() const;
    std::int64_t left() const;

    // True when bytes (count times the bytes each takes at least) fit in what is left and in one
    // block (kMaxBlockBytes); otherwise marks the file damaged, naming what did not fit, and gives
    // false. A size that passes fits in an int.
    bool require(double bytes, std::string_view what);
    // require(), then moves past the bytes.
    bool skip(double bytes, std::string_view what);
    // Marks the file damaged and stops the section readers.
    void stop(std::string reason);
    // Marks the file damaged without stopping: the layout is intact but a value had to be refused.
    void refuse(std::string reason);

    bool stopped() const { return stopped_; }
    bool failed() const { return stopped_ || ranPastEnd_ || !refusal_.empty(); }
    // Why the load failed, for the failure report (empty when it did not).
    std::string reason() const;

    rt::Buffer buffer() const { return file_; }

  private:
    rt::Buffer file_;
    std::int64_t size_;
    bool stopped_ = false;
    bool ranPastEnd_ = false;
    std::string damage_;
    std::string refusal_;
};
