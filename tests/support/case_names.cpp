/*
 * Turns text or a number into a name fit for a test case, replacing the characters such a name may
 * not hold.
 */
#include "tests/support/case_names.h"

#include <cctype>
#include <charconv>

namespace kaz_test {

std::string case_name(std::string_view text) {
    std::string name;
    bool gap = false;
    for (const char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            // Written only when another kept character follows, so " a--b " gives "a_b" with no
            // underscore at either end.
            if (gap && !name.empty()) name += '_';
            name += c;
            gap = false;
        } else {
            gap = true;
        }
    }
    return name.empty() ? "_" : name;
}

std::string case_name(double value) {
    char digits[64];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    std::string name;
    for (const char* c = digits; ec == std::errc() && c != end; ++c) {
        if (*c == '-') {
            name += "minus";
        } else if (*c == '+') {
            name += "plus";
        } else if (*c == '.') {
            name += '_';
        } else {
            name += *c;
        }
    }
    return name;
}

}  // namespace kaz_test
