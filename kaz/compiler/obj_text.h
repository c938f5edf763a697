#pragma once
// The few text rules of the OBJ importer (kaz/compiler/obj_import.h), kept apart so they can be tested
// on their own. Internal to the compiler.
#include <string>
#include <string_view>

// The number at the start of the text, white space before it skipped, reading up to the first
// character that cannot continue it: [+-]digits[.digits][e[+-]digits]. 0 when the text does not
// begin with a number or holds one beyond the range of a double. The value is the correctly rounded
// double of the digits read.
double kaz__obj_real(std::string_view text);
// The same for the text from p to end, or, with toFirstSpace, to its first space (a field of a
// line); p moves on to where the reading stopped, never past that space.
double kaz__obj_read_real(const char*& p, const char* end, bool toFirstSpace);

// Replaces every occurrence, left to right, without looking again at what was put in.
std::string kaz__obj_replace_all(std::string_view text, std::string_view from, std::string_view to);

// Non-overlapping occurrences, left to right.
int kaz__obj_count(std::string_view sub, std::string_view text);

// The three 1-based indices of a face corner ("p", "p/t", "p/t/n", "p//n"); 0 for what the corner
// does not name, and all three 0 for a corner of three or more "/".
struct ObjCorner {
    double position = 0, texture = 0, normal = 0;
};
ObjCorner kaz__obj_corner(std::string_view text);
