// Writes the demo's stand-in model files under a folder, for running kaz_demo without the generated
// content: kaz_demo_stand_in_files DIR
#include <cstdio>
#include <string>

#include "tests/demo/demo_files.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kaz_demo_stand_in_files DIR\n");
        return 2;
    }
    std::string dir = argv[1];
    if (dir.back() != '/') dir += '/';
    return kaz_test::write_demo_files(dir) ? 0 : 1;
}
