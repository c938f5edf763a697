// Writes the demo's stand-in model files under a folder, for running kaz_demo without the generated
// content: kaz_demo_stand_in_files FOLDER
#include <cstdio>
#include <string>

#include "tests/demo/demo_files.h"
#include "tools/program_arguments/program_arguments.h"

namespace {

// The exit statuses named here are the ones main gives back, so both must change together.
constexpr const char* kUsage =
    "usage: kaz_demo_stand_in_files FOLDER\n"
    "Writes small stand-ins for every model file the demo rooms load into FOLDER (its \"Demo N\"\n"
    "folders made when missing); kaz_demo --data FOLDER then runs on them. Exit status: 0 written,\n"
    "1 a file not written (named above), 2 a wrong command line.\n"
    "  -h, --help  print this and exit\n";

}  // namespace

// write_demo_files appends its file names directly to the folder, so "out" is handed over as
// "out/".
int main(int argc, char** argv) {
    int exitStatus = 0;
    // No result means the program is done, with the status set by the call: by the usage text, 0
    // after the help and 2 for a wrong command line.
    const auto args = kaz_tools::program_arguments(
        argc, argv, {"kaz_demo_stand_in_files", kUsage, 1, 1, "give one folder"}, exitStatus);
    if (!args) return exitStatus;
    std::string dir = args->front();
    if (dir.back() != '/') dir += '/';
    // Files written before the failure stay in the folder.
    if (!kaz_test::write_demo_files(dir)) {
        std::fprintf(stderr, "kaz_demo_stand_in_files: the stand-in files could not all be written into %s\n",
                     dir.c_str());
        return 1;
    }
    return 0;
}
