/*
 * Reads the pieces of OBJ text leniently: malformed input gives 0 or a default instead of an
 * error. The corner reader counts slashes to choose a layout, cuts the text at them and hands each
 * piece to the number reader.
 */
#include "compiler/obj_text.h"

#include <cctype>
#include <charconv>

// Reads the longest number at the start, after blanks and a sign, and ignores the rest: "1.5 0.2"
// gives 1.5 and "abc" gives 0.
double kaz__obj_real(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // The sign stays outside the range because std::from_chars rejects a leading plus.
    const std::size_t numberStart = i;
    auto digits = [&] {
        const std::size_t from = i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
        return i - from;
    };
    std::size_t mantissa = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        mantissa += digits();
    }
    // One digit on either side of the point is enough, so ".5" and "5." are numbers while "."
    // reads as 0.
    if (mantissa == 0) return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        const std::size_t mark = i;
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        if (digits() == 0) i = mark;  // "1e" reads as 1
    }
    double value = 0;
    // A magnitude that double cannot hold leaves value at 0.
    std::from_chars(text.data() + numberStart, text.data() + i, value);
    return negative ? -value : value;
}

// Makes a single pass and does not search its own output: replacing two spaces by one turns three
// spaces into two. An empty `from` copies the text unchanged.
std::string kaz__obj_replace_all(std::string_view text, std::string_view from, std::string_view to) {
    std::string out;
    std::size_t pos = 0;
    while (true) {
        const std::size_t at = from.empty() ? std::string_view::npos : text.find(from, pos);
        if (at == std::string_view::npos) break;
        out.append(text.substr(pos, at - pos));
        out.append(to);
        pos = at + from.size();
    }
    out.append(text.substr(pos));
    return out;
}

// Matches do not overlap, so "///" contains "//" once.
int kaz__obj_count(std::string_view sub, std::string_view text) {
    if (sub.empty()) return 0;
    int n = 0;
    for (std::size_t at = text.find(sub); at != std::string_view::npos; at = text.find(sub, at + sub.size()))
        ++n;
    return n;
}

namespace {

std::string_view before_slash(std::string_view text) {
    // Without a slash, find gives npos and substr returns the whole text.
    return text.substr(0, text.find('/'));
}
std::string_view after_slash(std::string_view text) {
    const std::size_t at = text.find('/');
    return at == std::string_view::npos ? text : text.substr(at + 1);
}

}  // namespace

// Accepts "p", "p/t", "p/t/n" and "p//n"; any other number of slashes leaves the defaults of
// ObjCorner.
ObjCorner kaz__obj_corner(std::string_view text) {
    ObjCorner c;
    const int slashes = kaz__obj_count("/", text);
    const int doubles = kaz__obj_count("//", text);
    if (slashes == 2 && doubles == 0) {
        c.position = kaz__obj_real(before_slash(text));
        const std::string_view rest = after_slash(text);
        c.texture = kaz__obj_real(before_slash(rest));
        c.normal = kaz__obj_real(after_slash(rest));
    } else if (slashes == 1) {
        c.position = kaz__obj_real(before_slash(text));
        c.texture = kaz__obj_real(after_slash(text));
    } else if (slashes == 0) {
        c.position = kaz__obj_real(text);
    } else if (slashes == 2 && doubles == 1) {
        // "4//7" becomes "4/7", which gives position 4 and normal 7, and the texture index keeps
        // its default.
        const std::string single = kaz__obj_replace_all(text, "//", "/");
        c.position = kaz__obj_real(before_slash(single));
        c.normal = kaz__obj_real(after_slash(single));
    }
    return c;
}
