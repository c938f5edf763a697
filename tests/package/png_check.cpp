// kaz_png_check FILE.png: succeeds when the picture is not blank, that is when at least 1% of its pixels
// differ from its top-left one (the background).
#include <cstdio>
#include <cstring>
#include <string_view>

#include <kaz/runtime/gpu/png.h>

namespace {

constexpr const char* kUsage =
    "usage: kaz_png_check FILE.png\n"
    "Tells whether a picture shows something: at least 1% of its pixels differ from its top-left one.\n"
    "Exit status: 0 it does, 1 it is blank or cannot be read, 2 a wrong command line.\n"
    "  -h, --help  print this and exit\n";

}  // namespace

int main(int argc, char** argv) {
    const std::string_view first = argc > 1 ? argv[1] : "";
    if (argc == 2 && (first == "-h" || first == "--help")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc != 2 || first.empty() || first.front() == '-') {
        std::fprintf(stderr, "kaz_png_check: %s\n%s", argc != 2 ? "give one PNG file" : "not a file name",
                     kUsage);
        return 2;
    }
    rt::Image image;
    if (!rt::png_read(argv[1], image)) {
        std::fprintf(stderr, "kaz_png_check: cannot read %s as a PNG file\n", argv[1]);
        return 1;
    }
    const long pixels = static_cast<long>(image.width) * image.height;
    long drawn = 0;
    for (long i = 0; i < pixels; ++i) drawn += std::memcmp(&image.rgba[4 * i], &image.rgba[0], 4) != 0;
    const bool shows = pixels > 0 && drawn * 100 >= pixels;
    std::printf("%s: %dx%d, %ld of %ld pixels differ from the background%s\n", argv[1], image.width,
                image.height, drawn, pixels, shows ? "" : ": blank");
    return shows ? 0 : 1;
}
