#pragma once
// Small stand-ins for every model file the demo rooms load, written under a working directory, so
// the rooms can be run without the generated content.
#include <string>

namespace kaz_test {

// What the stand-in files hold where tests depend on it.
struct DemoFileFacts {
    int demo3Spheres = 3;  // two "Diffuse" nodes and one "Equirectangular"
    int demo3Lights = 2;   // one with a path, one whose property 0 is the number -1
    int demo6Players = 1;
};

// Writes "Demo 1/..." to "Demo 6/..." under `directory` (ending in "/"). False if a file cannot be
// written.
bool write_demo_files(const std::string& directory);

}  // namespace kaz_test
