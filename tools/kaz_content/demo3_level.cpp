// Demo 3: a small tiled courtyard whose nodes place the six material spheres and three lights that
// follow paths, and the little lamp model drawn at each moving light.
#include <cmath>
#include <numbers>

#include "tools/kaz_content/content.h"
#include "tools/kaz_content/materials.h"
#include "tools/kaz_content/textures.h"

namespace kaz_content {

namespace {

constexpr double kPi = std::numbers::pi;

// `to` is a direction, not a point to look at; left out, the frame faces +x. Up is fixed to +z.
kaz_writer::FileFrame frame_at(Vec3 p, Vec3 to = {1, 0, 0}) {
    return {{float(p.x), float(p.y), float(p.z)}, {float(to.x), float(to.y), float(to.z)}, {0, 0, 1}};
}

// A closed loop of n points on an ellipse at height z, each facing along the loop.
std::vector<kaz_writer::FileFrame> loop_points(Vec3 centre, double rx, double ry, int n, double wobble) {
    std::vector<kaz_writer::FileFrame> points;
    for (int i = 0; i < n; ++i) {
        // i stops at n - 1, because i = n would repeat the first point.
        const double a = 2 * kPi * i / n;
        // The height makes three whole waves per lap, so it meets itself where the loop closes.
        const Vec3 p{centre.x + rx * std::cos(a), centre.y + ry * std::sin(a),
                     centre.z + wobble * std::sin(3 * a)};
        // The facing is the ellipse's tangent with the wobble left out, so it stays level while
        // the height changes. In the first light's loop, i = 4 of 16 gives the point (0, 5.5, 2)
        // facing (-1, 0, 0).
        points.push_back(frame_at(p, normalized({-rx * std::sin(a), ry * std::cos(a), 0})));
    }
    return points;
}

// Makes a node facing +x. typeIndex is a position in the level's nodeTypes list, and the file's
// type field holds four times that: a Light, index 6, is stored as 24.
kaz_writer::FileNode node(int typeIndex, Vec3 p, std::vector<kaz_writer::FileProperty> properties = {}) {
    kaz_writer::FileNode n;
    n.type = 4 * typeIndex;
    n.frame = frame_at(p);
    n.properties = std::move(properties);
    return n;
}

// Height of a 4 by 4 tile pattern: at u = 0.25, x is 1 and the point lies in a groove at height 0;
// at u = v = 0.125 it is the middle of a tile, where edge * 14 = 7 is clamped to 1. Colour and
// normal map both sample it, which keeps the grooves aligned.
double tile_height(double u, double v) {
    const double x = u * 4, y = v * 4;
    const double fx = x - std::floor(x), fy = y - std::floor(y);
    const double edge = std::min(std::min(fx, 1 - fx), std::min(fy, 1 - fy));
    return std::clamp(edge * 14, 0.0, 1.0) * (0.9 + 0.1 * tile_noise(81, u, v, 8, 2));
}

ContentFile level() {
    kaz_writer::ModelFile m;
    m.textures = {embedded("CourtyardTiles", paint_image(128, 128,
                                                         [](double u, double v) {
                                                             const double h = tile_height(u, v);
                                                             return mix(Rgba{90, 85, 80, 255},
                                                                        mix(Rgba{170, 160, 140, 255},
                                                                            Rgba{210, 200, 180, 255},
                                                                            tile_noise(82, u, v, 4, 3)),
                                                                        h);
                                                         })),
                  embedded("CourtyardTilesNormals", normal_map_from_height(128, 128, 6, tile_height)),
                  embedded("CourtyardStone", stone_image(64, 64, 83))};
    auto floor = material("Floor", 2, 40, 30);
    floor.normalMapFactor = 200;
    const auto stone = material("Stone", 1, 20, 10);
    m.materials = {floor, stone};

    Mesh ground;
    add_grid(ground, -7, -7, 7, 7, 0, 14, 14, {{255, 255, 255, 255}, 0.25});
    Mesh walls;
    const Paint wallPaint{{255, 255, 255, 255}, 0.5};
    // Box sizes are half extents. The walls begin at the floor's edge, 7, and stand from z = 0 to
    // 0.8; these two are 7.5 long each way to fill the corners, and the other two stop at 7 to fit
    // between them.
    add_box(walls, translated({0, 7.25, 0.4}), {7.5, 0.25, 0.4}, wallPaint);
    add_box(walls, translated({0, -7.25, 0.4}), {7.5, 0.25, 0.4}, wallPaint);
    add_box(walls, translated({7.25, 0, 0.4}), {0.25, 7, 0.4}, wallPaint);
    add_box(walls, translated({-7.25, 0, 0.4}), {0.25, 7, 0.4}, wallPaint);
    for (double x : {-6.5, 6.5})
        for (double y : {-6.5, 6.5}) {
            // The column ends at 2.2, just where its cap (2.3 less the half height 0.1) begins.
            // The cap reaches 6.95 outwards, so it stays inside the walls.
            add_tube(walls, translated({x, y, 0}), 2.2, 0.35, 0.3, 10, true, wallPaint);
            add_box(walls, translated({x, y, 2.3}), {0.45, 0.45, 0.1}, wallPaint);
        }
    add_tube(walls, translated({0, 0, 0}), 0.3, 1.3, 1.1, 16, true, wallPaint);
    m.submodels = {submodel(ground, floor, "CourtyardTiles", "CourtyardTilesNormals"),
                   submodel(walls, stone, "CourtyardStone")};

    // The node() calls below pick a type by its place in this list, so an entry put in the middle
    // would shift the types of the nodes that follow it.
    m.nodeTypes = {{"Diffuse", "", 0},
                   {"Specular", "", 1},
                   {"Outlines", "", 2},
                   {"Spheremap", "", 3},
                   {"Equirectangular", "", 4},
                   {"Normalmap", "", 5},
                   {"Light", "", 6},
                   {"Lamp", "", 7},
                   {"Info", "", 8}};
    // The spheres stand on their plinths (1.75 below the centre) on the floor.
    const double h = 1.75;
    m.nodes = {node(0, {-4, -3, h}), node(1, {0, -4.5, h}), node(2, {4, -3, h}),
               node(3, {-4, 3, h}),  node(4, {0, 4.5, h}),  node(5, {4, 3, h})};
    m.nodes.push_back(
        node(6, {0, 0, 2.5}, {kaz_writer::path_property(1, loop_points({0, 0, 2.5}, 5.5, 5.5, 16, 0.5))}));
    // Path points are in the level's own coordinates, not relative to the node: this loop's first
    // point is (2, 0, 1.5), the node's position.
    m.nodes.push_back(
        node(6, {2, 0, 1.5}, {kaz_writer::path_property(1, loop_points({0, 0, 1.5}, 2, 5.8, 12, 0.3))}));
    std::vector<kaz_writer::FileFrame> sweep;
    // Both ends count, so nine points run from x = -5.5 to 5.5 in steps of 1.375. The height
    // swings around 3: about 4 at i = 2 and about 2 at i = 6. All of them face +x.
    for (int i = 0; i <= 8; ++i) sweep.push_back(frame_at({-5.5 + 11.0 * i / 8, 0, 3 + std::sin(i * 0.8)}));
    m.nodes.push_back(
        node(6, {-5.5, 0, 3}, {kaz_writer::path_property(0, sweep), kaz_writer::text_property("sweep")}));
    // A lamp node carrying a light of its own, for code that takes a level's lights.
    kaz_writer::FileNode lamp = node(7, {0, 0, 1});
    // node() leaves the light unset, so the flag and the values are filled in here; the Light
    // nodes above carry only properties.
    lamp.hasLight = true;
    lamp.light = {0, 0, 1, 4, 1, 0.85f, 0.6f, 1};
    m.nodes.push_back(lamp);
    m.nodes.push_back(
        node(8, {0, 0, 0}, {kaz_writer::text_property("Courtyard"), kaz_writer::number_property(14)}));
    m.ambient = {90, 90, 100};
    return {"Demo 3/PathDemo.kaz", std::move(m)};
}

ContentFile lamp() {
    kaz_writer::ModelFile m;
    m.textures = {embedded("LampGlow", paint_image(32, 32, [](double, double v) {
                               return mix(Rgba{255, 255, 255, 255}, Rgba{255, 220, 140, 255}, v);
                           }))};
    const auto glow = material("Glow", 0);
    m.materials = {glow};
    Mesh mesh;
    add_sphere(mesh, translated({0, 0, 0}), 0.22, 10, 16);
    add_torus(mesh, translated({0, 0, 0}), 0.36, 0.03, 24, 6, {{255, 200, 90, 255}, 1});
    // The same ring stood upright: its axis is -y, the cross product of the two axes before it,
    // which keeps the frame right-handed. Both rings leave a gap of 0.11 around the ball.
    add_torus(mesh, Frame{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}}, 0.36, 0.03, 24, 6,
              {{255, 200, 90, 255}, 1});
    m.submodels = {submodel(mesh, glow, "LampGlow")};
    return {"Demo 3/Light.kaz", std::move(m)};
}

}  // namespace

std::vector<ContentFile> demo3_files() {
    std::vector<ContentFile> files;
    files.push_back(lamp());
    files.push_back(level());
    return files;
}

}  // namespace kaz_content
