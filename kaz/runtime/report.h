#pragma once
// Debug output and error reports. Everything goes through one log: a LogCapture, while alive, collects
// the entries (tests assert on them); otherwise they go to stderr. Entries come from any thread, each
// whole, and those of one thread in its order; a capture's entries are read when no other thread
// can log into it.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

enum class LogKind {
    debug,    // show_debug_message
    error,    // the runtime's non-fatal run-time error report
    message,  // show_message (a message box for the user)
    fatal,    // show_error
};

struct LogEntry {
    LogKind kind;
    std::string text;
};

void show_debug_message(std::string_view text);
// A non-fatal run-time error: reported, and execution goes on.
void report_error(std::string_view text);
void show_message(std::string_view text);

// Thrown by show_error: the game stops.
struct FatalError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
[[noreturn]] void show_error(std::string_view text, bool abort = true);

void clipboard_set_text(std::string_view text);
std::string clipboard_get_text();

// Collects log entries while alive; captures nest, the innermost collects.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& entries() const { return entries_; }
    // How many entries of that kind have exactly this text.
    int count(LogKind kind, std::string_view text) const;
    // Whether any entry of that kind contains the text.
    bool contains(LogKind kind, std::string_view fragment) const;
    void clear() { entries_.clear(); }

  private:
    friend void log(LogKind, std::string_view);
    std::vector<LogEntry> entries_;
    LogCapture* outer_ = nullptr;
};

void log(LogKind kind, std::string_view text);

}  // namespace rt
