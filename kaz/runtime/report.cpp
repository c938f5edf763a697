/*
 * Every log entry passes through log(), which under one mutex either appends it to the innermost
 * live LogCapture or prints it to stderr with a prefix for its kind. Captures form a stack linked
 * through outer_: construction pushes one and destruction restores the one before. show_error also
 * throws after logging.
 */
#include <kaz/runtime/report.h>

#include <cstdio>
#include <mutex>

namespace rt {
namespace {
// Entries come from any thread: each is written whole, under the log's mutex, as are the captures'
// changes of hands.
std::mutex g_logMutex;
LogCapture* g_capture = nullptr;
std::string g_clipboard;

const char* prefix(LogKind kind) {
    switch (kind) {
        case LogKind::debug:
            return "";
        case LogKind::error:
            return "ERROR: ";
        case LogKind::message:
            return "MESSAGE: ";
        case LogKind::fatal:
            return "FATAL ERROR: ";
    }
    return "";
}
}  // namespace

void log(LogKind kind, std::string_view text) {
    const std::lock_guard<std::mutex> lock(g_logMutex);
    if (g_capture) {
        // The kind is kept apart from the text, so no prefix is stored; the entry reaches neither
        // stderr nor an outer capture.
        g_capture->entries_.push_back({kind, std::string(text)});
        return;
    }
    // A string_view need not end in a null, so its length is passed explicitly.
    std::fprintf(stderr, "%s%.*s\n", prefix(kind), static_cast<int>(text.size()), text.data());
}

void show_debug_message(std::string_view text) {
    log(LogKind::debug, text);
}
void report_error(std::string_view text) {
    log(LogKind::error, text);
}
void show_message(std::string_view text) {
    log(LogKind::message, text);
}

void show_error(std::string_view text, bool) {
    log(LogKind::fatal, text);
    throw FatalError(std::string(text));
}

void clipboard_set_text(std::string_view text) {
    g_clipboard = std::string(text);
}
std::string clipboard_get_text() {
    return g_clipboard;
}

LogCapture::LogCapture() {
    const std::lock_guard<std::mutex> lock(g_logMutex);
    outer_ = g_capture;
    g_capture = this;
}
LogCapture::~LogCapture() {
    const std::lock_guard<std::mutex> lock(g_logMutex);
    // Captures must die in reverse order of construction, or g_capture would point at a destroyed
    // one.
    g_capture = outer_;
}

int LogCapture::count(LogKind kind, std::string_view text) const {
    int n = 0;
    for (const auto& e : entries_) n += (e.kind == kind && e.text == text);
    return n;
}

bool LogCapture::contains(LogKind kind, std::string_view fragment) const {
    for (const auto& e : entries_)
        if (e.kind == kind && e.text.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace rt
