#pragma once
// PNG files as RGBA8 pixels, top row first. Paths resolve as the file functions do ("\\" is "/",
// relative paths are under the working directory).
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include <kaz/runtime/file_replace.h>

namespace rt {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4
};

// Any PNG colour type and bit depth, converted to RGBA8. False for a missing or broken file. A header
// that claims more pixels than the file's compressed data can hold is refused before anything is
// allocated by it, and the pixels take memory only as their rows decode.
bool png_read(std::string_view path, Image& out);
// Replaces the file whole or leaves it as it was (kaz/runtime/file_replace.h). Fails, saying why, when the
// pixel count does not match the size or the file cannot be written.
WriteResult png_write(std::string_view path, int width, int height, std::span<const std::uint8_t> rgba);

}  // namespace rt
