// Demo 1: a low-poly tree on a grassy mound with a few rocks.
#include "tools/kaz_content/content.h"
#include "tools/kaz_content/materials.h"
#include "tools/kaz_content/textures.h"

namespace kaz_content {

std::vector<ContentFile> demo1_files() {
    kaz_writer::ModelFile m;
    // The registry keys textures by name, so these names must differ from those in the other
    // files; the submodels below refer to them by the same strings.
    m.textures = {embedded("TreeBark", bark_image(128, 128)), embedded("TreeLeaves", leaves_image(128, 128)),
                  embedded("TreeGrass", grass_image(128, 128)),
                  embedded("TreeStone", stone_image(64, 64, 5))};
    const auto bark = material("Bark", 1, 10, 8);
    const auto leaves = material("Leaves", 1, 0, 0, 2, 12);
    const auto grass = material("Grass", 1);
    const auto stone = material("Stone", 1, 40, 20);
    m.materials = {bark, leaves, grass, stone};

    Mesh trunk;
    add_tube(trunk, translated({0, 0, 0}), 10, 1.4, 0.8, 9, false, {{255, 255, 255, 255}, 2});
    // The branch starts inside the trunk, which reaches z = 10, so its lower end is hidden. The
    // second point gives only the direction: it is about 5.5 away, and the tube stops after 5.
    add_tube(trunk, along({0, 0, 7}, {3.5, 1.5, 11}), 5, 0.6, 0.3, 6, false, {{255, 255, 255, 255}, 1});
    add_tube(trunk, along({0, 0, 8}, {-3, -2, 12}), 4.5, 0.55, 0.3, 6, false, {{255, 255, 255, 255}, 1});

    Mesh crown;
    const Paint light{{255, 255, 255, 255}, 1}, dark{{200, 220, 190, 255}, 1};
    // The main blob reaches from about z = 9 to 19, so it covers the trunk's top at 10.
    add_lowpoly_blob(crown, translated({0, 0, 14}), {6.5, 6.5, 5}, 3, 0.12, light);
    add_lowpoly_blob(crown, translated({4, 2, 11.5}), {3.8, 3.8, 3.2}, 7, 0.15, dark);
    add_lowpoly_blob(crown, translated({-3.5, -2.5, 12}), {3.6, 3.6, 3}, 9, 0.15, dark);
    add_lowpoly_blob(crown, translated({0.5, -0.5, 18.5}), {3.5, 3.5, 2.8}, 13, 0.15, light);

    Mesh ground;
    // It starts at -1.2 and is 1.2 high, so the top lies at z = 0, where the trunk begins.
    add_tube(ground, translated({0, 0, -1.2}), 1.2, 15, 13.5, 16, true, {{255, 255, 255, 255}, 3});

    Mesh rocks;
    // Each rock's centre is less than its half height above the ground, so it looks sunk in.
    add_lowpoly_blob(rocks, translated({7, -5, 0.3}), {1.6, 1.2, 1}, 21, 0.25);
    add_lowpoly_blob(rocks, translated({-8, 4, 0.2}), {1.2, 1.4, 0.9}, 22, 0.25);
    add_lowpoly_blob(rocks, translated({-4, 9, 0.1}), {0.8, 0.7, 0.6}, 23, 0.3);

    m.submodels = {submodel(trunk, bark, "TreeBark"), submodel(crown, leaves, "TreeLeaves"),
                   submodel(ground, grass, "TreeGrass"), submodel(rocks, stone, "TreeStone")};
    return {{"Demo 1/LowpolyTree.kaz", std::move(m)}};
}

}  // namespace kaz_content
