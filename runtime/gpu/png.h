#pragma once
// PNG files as RGBA8 pixels, top row first. Paths resolve as the file functions do ("\\" is "/",
// relative paths are under the working directory).
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace rt {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4
};

// Any PNG colour type and bit depth, converted to RGBA8. False for a missing or broken file.
bool png_read(std::string_view path, Image& out);
// False when the file cannot be written or the pixel count does not match the size.
bool png_write(std::string_view path, int width, int height, std::span<const std::uint8_t> rgba);

}  // namespace rt
