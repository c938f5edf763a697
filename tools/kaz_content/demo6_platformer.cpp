// Demo 6: the platformer's level (floor, walls, platforms, stairs, ramps and floating steps, with
// collision data, a "Player" spawn node, lights and an ambient colour), the player and the shadow
// cone.
#include <cmath>
#include <numbers>

#include <kaz/collision/region_tree_builder.h>
#include "tools/kaz_content/character.h"
#include "tools/kaz_content/content.h"
#include "tools/kaz_content/materials.h"
#include "tools/kaz_content/textures.h"

namespace kaz_content {

namespace {

constexpr double kPi = std::numbers::pi;
// Half heights of the drawn border kerb (below the chase camera's height over the floor, 28) and of
// the collision-only barrier above it (higher than any jump from the highest floating step).
constexpr double kKerbHalfHeight = 2.5;
constexpr double kBarrierHalfHeight = 400;

Vec3 X() {
    return {1, 0, 0};
}

// A wedge rising along its +x (turned by yaw) from 0 at `start` to `height` after `length`.
void add_ramp(Mesh& mesh, Vec3 start, double length, double width, double height, double yaw,
              const Paint& paint) {
    const Frame f = yawed(start, yaw);
    auto v = [&](Vec3 p, Vec3 n) {
        Vertex x;
        x.position = f.point(p);
        x.normal = f.direction(n);
        const Vec3 w = x.position;
        x.u = (std::abs(n.z) > 0.5 ? w.x : w.x + w.y) * paint.uvScale;
        x.v = (std::abs(n.z) > 0.5 ? -w.y : -w.z) * paint.uvScale;
        x.colour = paint.colour;
        return x;
    };
    const double h = width / 2;
    const Vec3 slope = normalized({-height, 0, length});
    mesh.quad(v({0, -h, 0}, slope), v({length, -h, height}, slope), v({length, h, height}, slope),
              v({0, h, 0}, slope));
    mesh.quad(v({length, -h, 0}, X()), v({length, h, 0}, X()), v({length, h, height}, X()),
              v({length, -h, height}, X()));
    mesh.triangle(v({0, -h, 0}, {0, -1, 0}), v({length, -h, 0}, {0, -1, 0}),
                  v({length, -h, height}, {0, -1, 0}));
    mesh.triangle(v({0, h, 0}, {0, 1, 0}), v({length, h, height}, {0, 1, 0}), v({length, h, 0}, {0, 1, 0}));
}

ContentFile level() {
    kaz_writer::ModelFile m;
    auto tileHeight = [](double u, double v) {
        const double x = u * 2, y = v * 2, fx = x - std::floor(x), fy = y - std::floor(y);
        return std::clamp(std::min(std::min(fx, 1 - fx), std::min(fy, 1 - fy)) * 20, 0.0, 1.0);
    };
    m.textures = {embedded("LevelGrass", grass_image(128, 128)),
                  embedded("LevelBlocks", tiles_image(128, 128, 2, {70, 60, 55, 255}, {180, 140, 100, 255},
                                                      {220, 180, 130, 255}, 111)),
                  embedded("LevelBlocksNormals", normal_map_from_height(128, 128, 8, tileHeight)),
                  embedded("LevelStone", stone_image(64, 64, 112))};
    const auto grass = material("Grass", 1, 0, 0);
    auto blocks = material("Blocks", 2, 50, 20);
    blocks.normalMapFactor = 200;
    const auto stone = material("Stone", 1, 30, 12, 2, 20);
    m.materials = {grass, blocks, stone};

    Mesh floor, solid, kerb, walls, barrier;
    add_grid(floor, -800, -800, 800, 800, 0, 32, 32, {{255, 255, 255, 255}, 1.0 / 96});
    const Paint block{{255, 255, 255, 255}, 1.0 / 64}, rock{{255, 255, 255, 255}, 1.0 / 48};
    // Border: a low kerb that is only drawn, and a tall barrier that only collides. The chase camera
    // sits 40 behind and 20 above the player, so with the player backed against the border it is
    // beyond it: a drawn wall taller than the camera would fill the view from behind. The barrier's
    // inner faces are the kerb's, so the kerb adds nothing to stop her; as collision data its top
    // edge would lift a player running into the border.
    for (const double h : {kKerbHalfHeight, kBarrierHalfHeight}) {
        Mesh& into = h == kKerbHalfHeight ? kerb : barrier;
        add_box(into, translated({0, 820, h}), {840, 20, h}, rock);
        add_box(into, translated({0, -820, h}), {840, 20, h}, rock);
        add_box(into, translated({820, 0, h}), {20, 800, h}, rock);
        add_box(into, translated({-820, 0, h}), {20, 800, h}, rock);
    }
    // Stairs of 12-unit steps up to a platform 72 high.
    for (int i = 0; i < 6; ++i) {
        const double top = 12.0 * (i + 1);
        add_box(solid, translated({200.0 + 30 * i, -300, top / 2}), {15, 60, top / 2}, block);
    }
    add_box(solid, translated({440, -300, 36}), {80, 100, 36}, block);
    // A ramp (about 24 degrees) up to a platform 60 high.
    add_ramp(solid, {-420, 200, 0}, 135, 80, 60, 0, block);
    add_box(solid, translated({-225, 200, 30}), {60, 80, 30}, block);
    // Floating steps rising in a curve: each one is a jump higher than the last.
    for (int i = 0; i < 5; ++i) {
        const double a = 0.6 * i, z = 40 + 35.0 * i;
        add_box(solid, translated({-200 + 260 * std::cos(a), -250 + 260 * std::sin(a) * 0.7, z}), {45, 45, 8},
                block);
    }
    // Low blocks and pillars to run around.
    add_box(solid, translated({150, 250, 16}), {50, 50, 16}, block);
    add_box(solid, translated({260, 320, 28}), {40, 40, 28}, block);
    for (int i = 0; i < 4; ++i)
        add_tube(walls, translated({450 + 90 * std::cos(i * kPi / 2), 300 + 90 * std::sin(i * kPi / 2), 0}),
                 120, 18, 14, 12, true, rock);

    Mesh drawnWalls = kerb;
    drawnWalls.append(walls);
    m.submodels = {submodel(floor, grass, "LevelGrass"),
                   submodel(solid, blocks, "LevelBlocks", "LevelBlocksNormals"),
                   submodel(drawnWalls, stone, "LevelStone")};

    std::vector<std::array<double, 9>> triangles = floor.triangles();
    for (const Mesh* mesh : {&solid, &walls, &barrier})
        for (const auto& t : mesh->triangles()) triangles.push_back(t);
    RegionTreeParams params;
    params.maxDepth = 6;
    params.maxTrianglesPerLeaf = 12;
    params.padding = 20;
    const CollisionData collision = kaz_build_collision_data(triangles, params);
    m.colTriangles = collision.triangles;
    m.colRegions = collision.regions;

    m.nodeTypes = {{"Player", "", 0}, {"Light", "", 1}};
    kaz_writer::FileNode spawn;
    spawn.type = 0;
    spawn.frame = {{20, 30, 0}, {1, 0, 0}, {0, 0, 1}};  // off the floor grid's vertices
    m.nodes.push_back(spawn);
    auto light = [&](std::array<float, 3> p, std::array<float, 8> values) {
        kaz_writer::FileNode n;
        n.type = 4;
        n.frame = {p, {1, 0, 0}, {0, 0, 1}};
        n.hasLight = true;
        n.light = values;
        m.nodes.push_back(n);
    };
    light({0, 0, 500}, {-0.45f, -0.3f, -0.84f, 0, 1, 0.95f, 0.85f, 0.9f});  // the sun
    light({440, -300, 140}, {440, -300, 140, 420, 1, 0.55f, 0.25f, 1});
    light({-225, 200, 130}, {-225, 200, 130, 420, 0.3f, 0.6f, 1, 1});
    light({-80, -150, 260}, {-80, -150, 260, 380, 0.8f, 1, 0.6f, 0.8f});
    m.ambient = {70, 78, 95};
    if (!collision.error.empty()) m.colTriangles.clear(), m.colRegions.clear();
    return {"Demo 6/LevelModel.kaz", std::move(m)};
}

ContentFile shadow_cone() {
    // Apex below: at the player's floor distance (0.4 of the cone's height when scaled by 20) its
    // radius, scaled by 13, is close to the player's 8.
    kaz_writer::ModelFile m;
    const auto flat = material("Shadow", 0);
    m.materials = {flat};
    Mesh cone;
    add_tube(cone, Frame{{0, 0, -3}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, 3, 0, 0.7, 16, true);
    m.submodels = {submodel(cone, flat, "TexDefault")};
    return {"Demo 6/ShadowCone.kaz", std::move(m)};
}

}  // namespace

std::vector<ContentFile> demo6_files() {
    std::vector<ContentFile> files;
    files.push_back({"Demo 6/Orlaine.kaz", character_model(1, "OrlaineClothDemo6")});
    files.push_back(shadow_cone());
    files.push_back(level());
    return files;
}

}  // namespace kaz_content
