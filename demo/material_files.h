#pragma once
// The six material example models, which demo 2 shows in a grid and demo 3 places at level nodes.
namespace demo {

inline constexpr const char* kMaterialFiles[6] = {
    "Demo 2/MaterialDemoDiffuse.kaz",
    "Demo 2/MaterialDemoSpecular.kaz",
    "Demo 2/MaterialDemoOutlines.kaz",
    "Demo 2/MaterialDemoSpheremap.kaz",
    "Demo 2/MaterialDemoEquirectangularReflection.kaz",
    "Demo 2/MaterialDemoNormalmap.kaz",
};

}  // namespace demo
