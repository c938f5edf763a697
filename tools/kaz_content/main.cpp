// kaz_content FOLDER: writes the demonstration game's model files into the folder.
#include <cstdio>
#include <string>
#include <string_view>

#include "tools/kaz_content/content.h"

namespace {

constexpr const char* kUsage =
    "usage: kaz_content FOLDER\n"
    "Writes every model file of the demonstration game (\"Demo 1/LowpolyTree.kaz\" to\n"
    "\"Demo 6/LevelModel.kaz\") into FOLDER, making it and its \"Demo N\" folders when missing.\n"
    "kaz_demo --data FOLDER then plays with them.\n"
    "  -h, --help  print this and exit\n";

}  // namespace

int main(int argc, char** argv) {
    const std::string_view first = argc > 1 ? argv[1] : "";
    if (argc == 2 && (first == "-h" || first == "--help")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc != 2 || first.empty() || first.front() == '-') {
        std::fprintf(stderr, "kaz_content: %s\n%s",
                     argc != 2       ? "give one output folder"
                     : first.empty() ? "the output folder name is empty"
                                     : ("unknown option " + std::string(first)).c_str(),
                     kUsage);
        return 2;
    }
    std::string error;
    if (!kaz_content::write_content(argv[1], error)) {
        std::fprintf(stderr, "kaz_content: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
