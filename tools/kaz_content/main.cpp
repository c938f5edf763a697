// kaz_content FOLDER: writes the demonstration game's model files into the folder.
#include <cstdio>
#include <string>

#include "tools/kaz_content/content.h"
#include "tools/program_arguments/program_arguments.h"

namespace {

constexpr const char* kUsage =
    "usage: kaz_content FOLDER\n"
    "Writes every model file of the demonstration game (\"Demo 1/LowpolyTree.kaz\" to\n"
    "\"Demo 6/LevelModel.kaz\") into FOLDER, making it and its \"Demo N\" folders when missing.\n"
    "kaz_demo --data FOLDER then plays with them.\n"
    "  -h, --help  print this and exit\n";

}  // namespace

int main(int argc, char** argv) {
    int exitStatus = 0;
    // The two 1s are the fewest and most operands accepted, so front() below has an element to
    // read. When no list comes back, the run ends with exitStatus as this call left it.
    const auto args = kaz_tools::program_arguments(
        argc, argv, {"kaz_content", kUsage, 1, 1, "give one output folder"}, exitStatus);
    if (!args) return exitStatus;
    std::string error;
    // A failure leaves its reason in error, which is printed before status 1.
    if (!kaz_content::write_content(args->front(), error)) {
        std::fprintf(stderr, "kaz_content: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
