// png_check <file.png>: succeeds when the picture is not blank, that is when at least 1% of its pixels
// differ from its top-left one (the background).
#include <cstdio>
#include <cstring>

#include <kaz/runtime/gpu/png.h>

int main(int argc, char** argv) {
    rt::Image image;
    if (argc != 2 || !rt::png_read(argv[1], image)) {
        std::fprintf(stderr, "png_check: cannot read %s\n", argc == 2 ? argv[1] : "(no file given)");
        return 1;
    }
    const long pixels = static_cast<long>(image.width) * image.height;
    long drawn = 0;
    for (long i = 0; i < pixels; ++i) drawn += std::memcmp(&image.rgba[4 * i], &image.rgba[0], 4) != 0;
    std::printf("%s: %dx%d, %ld of %ld pixels differ from the background\n", argv[1], image.width,
                image.height, drawn, pixels);
    return pixels > 0 && drawn * 100 >= pixels ? 0 : 1;
}
