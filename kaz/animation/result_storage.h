#pragma once
// Where a script writes its result. Each script has two forms: one returns a new vector (and
// allocates only it), the other writes into storage the caller gives and allocates nothing. Both run
// the same code, which asks its storage for room once it knows the result's length.
#include <cstddef>
#include <span>
#include <vector>

class KazResultStorage {
  public:
    // Room for the result's n values (n above 0), or nullptr when there is none.
    virtual double* reserve(std::size_t n) = 0;

  protected:
    ~KazResultStorage() = default;
};

// The caller's span. A span shorter than the result gets nothing written and the debug message
// "Script <script> failed: the storage holds <size> values, the result needs <n>".
class KazSpanStorage final : public KazResultStorage {
  public:
    KazSpanStorage(std::span<double> out, const char* script) : out_(out), script_(script) {}
    double* reserve(std::size_t n) override;
    // The span form's answer: the number of values written, 0 when there was no room.
    std::size_t written() const { return written_; }

  private:
    std::span<double> out_;
    const char* script_;
    std::size_t written_ = 0;
};

// A new vector. A result that fits is made in a buffer on the stack and becomes the vector in one
// copy: value-initialising the vector first would write every element twice.
class KazVectorStorage final : public KazResultStorage {
  public:
    KazVectorStorage() {}  // the buffer stays uninitialised
    double* reserve(std::size_t n) override;
    std::vector<double> take();

  private:
    static constexpr std::size_t kBufferValues = 8 * 128 + 2;  // a sample of 128 bones
    double buffer_[kBufferValues];
    std::vector<double> large_;
    std::size_t size_ = 0;
    bool inBuffer_ = false;
};

// The two forms of a script around its body, body(KazResultStorage&): the vector form's result, and
// the span form's count of values written.
template <class Body>
std::vector<double> kaz__result_vector(Body&& body) {
    KazVectorStorage storage;
    body(storage);
    return storage.take();
}
template <class Body>
std::size_t kaz__result_into(std::span<double> out, const char* script, Body&& body) {
    KazSpanStorage storage(out, script);
    body(storage);
    return storage.written();
}
