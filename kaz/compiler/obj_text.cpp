#include <kaz/compiler/obj_text.h>

#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstring>

#include <kaz/compiler/obj_digits.h>

namespace {

// Up to this many digits the mantissa is an exact integer of a double (below 2^53), and every power
// of ten it may be divided by is exact too.
constexpr std::size_t kExactDigits = 15;
constexpr double kExactPowersOfTen[kExactDigits + 1] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// std::isspace without the call for the bytes every locale agrees on.
bool is_space(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 0x80 ? u == ' ' || (u >= '\t' && u <= '\r') : std::isspace(u) != 0;
}

// The number's text as the general rule reads it, given to from_chars.
double read_general(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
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
    if (mantissa == 0) return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        const std::size_t mark = i;
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        if (digits() == 0) i = mark;  // "1e" reads as 1
    }
    double value = 0;
    std::from_chars(text.data() + numberStart, text.data() + i, value);
    return negative ? -value : value;
}

}  // namespace

// Most numbers in OBJ files are short decimals ("-12.3456"): their digits make an exact integer and
// the point a division by an exact power of ten, and one correctly rounded division gives the
// correctly rounded value that from_chars gives. Anything else (an exponent, more digits) takes the
// general road.
double kaz__obj_read_real(const char*& at, const char* end, bool toFirstSpace) {
    const char* const start = at;
    const char* p = at;
    while (p < end && is_space(*p) && !(toFirstSpace && *p == ' ')) ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    std::uint64_t mantissa = 0;
    std::size_t digits = obj_digits::read(p, end, mantissa), fraction = 0;
    if (p < end && *p == '.') {
        ++p;
        fraction = obj_digits::read(p, end, mantissa);
        digits += fraction;
    }
    at = p;
    if (digits == 0) return 0;
    if ((p < end && (*p == 'e' || *p == 'E')) || digits > kExactDigits) {
        const char* fieldEnd = end;
        if (toFirstSpace) {
            const void* space = std::memchr(start, ' ', static_cast<std::size_t>(end - start));
            if (space != nullptr) fieldEnd = static_cast<const char*>(space);
        }
        at = fieldEnd;
        return read_general(std::string_view(start, static_cast<std::size_t>(fieldEnd - start)));
    }
    const double value = static_cast<double>(mantissa) / kExactPowersOfTen[fraction];
    return negative ? -value : value;
}

double kaz__obj_real(std::string_view text) {
    const char* p = text.data();
    return kaz__obj_read_real(p, p + text.size(), false);
}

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

int kaz__obj_count(std::string_view sub, std::string_view text) {
    if (sub.empty()) return 0;
    int n = 0;
    for (std::size_t at = text.find(sub); at != std::string_view::npos; at = text.find(sub, at + sub.size()))
        ++n;
    return n;
}

namespace {

std::string_view before_slash(std::string_view text) {
    return text.substr(0, text.find('/'));
}
std::string_view after_slash(std::string_view text) {
    const std::size_t at = text.find('/');
    return at == std::string_view::npos ? text : text.substr(at + 1);
}

}  // namespace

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
        const std::string single = kaz__obj_replace_all(text, "//", "/");
        c.position = kaz__obj_real(before_slash(single));
        c.normal = kaz__obj_real(after_slash(single));
    }
    return c;
}
