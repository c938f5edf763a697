// Drawing allocates nothing once the shaders are built and the buffers uploaded, also when the
// values it sends change between draws.
#include <kaz/model/draw.h>
#include <kaz/model/globals.h>
#include <kaz/model/light.h>
#include "tests/model/draw_scene.h"
#include "tests/support/allocation_counter.h"

namespace kaz_test {
namespace {

class DrawAllocationTest : public DrawTest {};

TEST_F(DrawAllocationTest, DrawsOfEveryTypeAllocateNothing) {
    std::vector<MaterialRow> materials;
    std::vector<Submodel> submodels;
    // Material row and type share the same number. The squares are 0.2 wide and start 0.3 apart,
    // from -0.9 for type 0 to 0.6 for type 5, so they don't overlap.
    for (int type = 0; type <= 5; ++type) {
        MaterialRow m = material_of_type(type);
        m.reflectionMap = 0;
        materials.push_back(m);
        const float x = -0.9f + 0.3f * static_cast<float>(type);
        submodels.push_back({quad(x, -0.1f, x + 0.2f, 0.1f, facing_vertex(type)), type});
    }
    const int model = make_model(materials, submodels);
    std::vector<double> sample = {0, 0, 0, 1, 0, 0, 0, 0, 0, static_cast<double>(model)};
    kaz_light_add_point(std::vector<double>{0, 0, 0}, 4, std::vector<double>{1, 1, 1}, 1);
    // Both the static and the skinned draw run once before counting, so that shader builds and
    // buffer uploads fall outside the window.
    kaz_model_draw(model);
    kaz_model_draw(model, sample);
    // Built before the window opens, since constructing these vectors allocates.
    const std::vector<double> positions[] = {{0.1, 0, 0}, {0.2, 0, 0}, {0.3, 0, 0}};
    const kaz::test::AllocationWindow window;
    for (int k = 0; k < 3; ++k) {
        kaz_light_set_pos(0, positions[k]);
        // Element 4 is the x of bone 0's dual part, half the translation: 0.01 moves the model by
        // 0.02.
        sample[4] = 0.01 * k;
        KAZ_ambientColor[0] = 0.1 * k;
        kaz_model_draw(model, sample);
        kaz_model_draw(model);
    }
    EXPECT_EQ(window.count(), 0);
}

}  // namespace
}  // namespace kaz_test
