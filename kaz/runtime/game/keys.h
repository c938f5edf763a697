#pragma once
// Key codes of the runtime's keyboard functions: the virtual-key numbers (letters are their upper-case
// character codes, digits their character codes).
namespace rt {

inline constexpr int vk_nokey = 0;
inline constexpr int vk_backspace = 8;
inline constexpr int vk_enter = 13;
inline constexpr int vk_shift = 16;
inline constexpr int vk_control = 17;
inline constexpr int vk_escape = 27;
inline constexpr int vk_space = 32;
inline constexpr int vk_left = 37;
inline constexpr int vk_up = 38;
inline constexpr int vk_right = 39;
inline constexpr int vk_down = 40;
// '0' .. '9' are 48 .. 57 and 'A' .. 'Z' are 65 .. 90, so ord('H') names the H key.
constexpr int ord(char c) {
    return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c;
}
// Key codes run 0 .. kKeyCount - 1; others are ignored.
inline constexpr int kKeyCount = 256;

}  // namespace rt
