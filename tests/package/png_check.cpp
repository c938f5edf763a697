// kaz_png_check FILE.png: succeeds when the picture is not blank, that is when at least 1% of its pixels
// differ from its top-left one (the background).
#include <cstdio>
#include <cstring>

#include <kaz/runtime/gpu/png.h>
#include "tools/program_arguments/program_arguments.h"

namespace {

constexpr const char* kUsage =
    "usage: kaz_png_check FILE.png\n"
    "Tells whether a picture shows something: at least 1% of its pixels differ from its top-left one.\n"
    "Exit status: 0 it does, 1 it is blank or cannot be read, 2 a wrong command line.\n"
    "  -h, --help  print this and exit\n";

}  // namespace

int main(int argc, char** argv) {
    int exitStatus = 0;
    const auto args = kaz_tools::program_arguments(
        argc, argv, {"kaz_png_check", kUsage, 1, 1, "give one PNG file"}, exitStatus);
    // No arguments come back after a help request or a wrong command line; exitStatus then holds
    // the code to leave with.
    if (!args) return exitStatus;
    const char* file = args->front().c_str();
    rt::Image image;
    if (!rt::png_read(file, image)) {
        std::fprintf(stderr, "kaz_png_check: cannot read %s as a PNG file\n", file);
        return 1;
    }
    // The cast makes the product a long, not an int.
    const long pixels = static_cast<long>(image.width) * image.height;
    long drawn = 0;
    // Compares all four bytes, so a pixel that differs in alpha alone counts as drawn.
    for (long i = 0; i < pixels; ++i) drawn += std::memcmp(&image.rgba[4 * i], &image.rgba[0], 4) != 0;
    // Whole numbers avoid rounding: 640x480 has 307200 pixels, so 3072 must differ. Without the
    // first test an empty picture would pass, as 0 >= 0.
    const bool shows = pixels > 0 && drawn * 100 >= pixels;
    std::printf("%s: %dx%d, %ld of %ld pixels differ from the background%s\n", file, image.width,
                image.height, drawn, pixels, shows ? "" : ": blank");
    return shows ? 0 : 1;
}
