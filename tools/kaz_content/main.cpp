// kaz_content <folder>: writes the demonstration game's model files into the folder.
#include <cstdio>
#include <string>

#include "tools/kaz_content/content.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kaz_content <output folder>\n");
        return 2;
    }
    std::string error;
    if (!kaz_content::write_content(argv[1], error)) {
        std::fprintf(stderr, "kaz_content: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
