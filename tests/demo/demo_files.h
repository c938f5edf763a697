#pragma once
// Small stand-ins for every model file the demo rooms load, written under a working directory, so
// the rooms can be run without the generated content.
#include <array>
#include <string>
#include <vector>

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

// Writes demo 6's level again: a floor at z = 0 with the player's spawn node at the origin, and the
// extra triangles (9 coordinates each) drawn and colliding with it.
bool write_demo6_level(const std::string& directory, const std::vector<std::array<double, 9>>& extra);

// The twelve triangles of an axis-aligned box centred at `centre` with half sizes `half`.
std::vector<std::array<double, 9>> box_triangles(std::array<double, 3> centre, std::array<double, 3> half);

}  // namespace kaz_test
