// Writes the demo's stand-in model files under a folder, for running kaz_demo without the generated
// content: kaz_demo_stand_in_files FOLDER
#include <cstdio>
#include <string>
#include <string_view>

#include "tests/demo/demo_files.h"

namespace {

constexpr const char* kUsage =
    "usage: kaz_demo_stand_in_files FOLDER\n"
    "Writes small stand-ins for every model file the demo rooms load into FOLDER (its \"Demo N\"\n"
    "folders made when missing); kaz_demo --data FOLDER then runs on them. Exit status: 0 written,\n"
    "1 a file not written (named above), 2 a wrong command line.\n"
    "  -h, --help  print this and exit\n";

}  // namespace

int main(int argc, char** argv) {
    const std::string_view first = argc > 1 ? argv[1] : "";
    if (argc == 2 && (first == "-h" || first == "--help")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc != 2 || first.empty() || first.front() == '-') {
        std::fprintf(stderr, "kaz_demo_stand_in_files: %s\n%s",
                     argc != 2       ? "give one folder"
                     : first.empty() ? "the folder name is empty"
                                     : ("unknown option " + std::string(first)).c_str(),
                     kUsage);
        return 2;
    }
    std::string dir(first);
    if (dir.back() != '/') dir += '/';
    if (!kaz_test::write_demo_files(dir)) {
        std::fprintf(stderr, "kaz_demo_stand_in_files: the stand-in files could not all be written into %s\n",
                     dir.c_str());
        return 1;
    }
    return 0;
}
