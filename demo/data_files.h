#pragma once
// The model files the demo rooms load, and the check of a data folder before the game starts.
#include <array>
#include <string>

namespace demo {

// Relative to the data folder, in demo order.
inline constexpr std::array<const char*, 14> kDataFiles = {
    "Demo 1/LowpolyTree.kaz",
    "Demo 2/MaterialDemoDiffuse.kaz",
    "Demo 2/MaterialDemoSpecular.kaz",
    "Demo 2/MaterialDemoOutlines.kaz",
    "Demo 2/MaterialDemoSpheremap.kaz",
    "Demo 2/MaterialDemoEquirectangularReflection.kaz",
    "Demo 2/MaterialDemoNormalmap.kaz",
    "Demo 3/Light.kaz",
    "Demo 3/PathDemo.kaz",
    "Demo 4/Dragon.kaz",
    "Demo 5/Orlaine.kaz",
    "Demo 6/Orlaine.kaz",
    "Demo 6/ShadowCone.kaz",
    "Demo 6/LevelModel.kaz",
};

// Empty when `folder` holds every file of kDataFiles; otherwise what is wrong, naming the folder and
// the first file missing. Looks only: nothing is created.
std::string data_folder_problem(const std::string& folder);

}  // namespace demo
