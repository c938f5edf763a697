/*
 * Builds small models in memory and writes them as the files the demo rooms load. A triangle list
 * goes through one_mesh, which packs it with mesh_bytes and gives it one texture and one material;
 * add_rig adds bones and animations where a room wants them, and save encodes the model and writes
 * it. write_demo_files leaves Demo 6's level to write_demo6_level, which draws and collides with
 * the same triangles, so tests can write that level again with more of them.
 */
#include "tests/demo/demo_files.h"

#include <cmath>
#include <filesystem>
#include <system_error>

#include <kaz/collision/region_tree_builder.h>
#include "tools/model_writer/model_file_writer.h"

namespace kaz_test {
using namespace kaz_writer;

// The triangles of an axis-aligned box centred at `c` with half sizes `half`.
std::vector<std::array<double, 9>> box_triangles(std::array<double, 3> c, std::array<double, 3> half) {
    std::vector<std::array<double, 9>> out;
    // The bits of `i` choose the side on x, y and z: corner 5 (binary 101) is +x, -y, +z.
    auto corner = [&](int i) {
        return std::array<double, 3>{c[0] + ((i & 1) ? half[0] : -half[0]),
                                     c[1] + ((i & 2) ? half[1] : -half[1]),
                                     c[2] + ((i & 4) ? half[2] : -half[2])};
    };
    // Each row goes round one face, in the order -z, +z, -y, +y, -x, +x, wound so that the cross
    // product taken in mesh_bytes points out of the box. Reordering a row can turn its normal
    // inwards.
    const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                             {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& f : faces) {
        // Splits the face along the diagonal from its first corner and keeps the winding: {0, 2,
        // 3, 1} gives 0, 2, 3 and 0, 3, 1.
        for (const auto& t : {std::array<int, 3>{f[0], f[1], f[2]}, std::array<int, 3>{f[0], f[2], f[3]}}) {
            std::array<double, 9> tri{};
            for (int v = 0; v < 3; ++v) {
                const auto p = corner(t[v]);
                for (int k = 0; k < 3; ++k) tri[3 * v + k] = p[k];
            }
            out.push_back(tri);
        }
    }
    return out;
}

namespace {

using Tri = std::array<double, 9>;

// A cube centred at `c` with half size h.
std::vector<Tri> cube_triangles(std::array<double, 3> c, double h) {
    return box_triangles(c, {h, h, h});
}

// Triangles share no vertices: each gets three of its own carrying the normal of its plane, so
// edges stay hard.
Bytes mesh_bytes(const std::vector<Tri>& tris) {
    std::vector<FileVertex> vertices;
    for (const Tri& t : tris) {
        const double ux = t[3] - t[0], uy = t[4] - t[1], uz = t[5] - t[2];
        const double vx = t[6] - t[0], vy = t[7] - t[1], vz = t[8] - t[2];
        std::array<float, 3> n{static_cast<float>(uy * vz - uz * vy), static_cast<float>(uz * vx - ux * vz),
                               static_cast<float>(ux * vy - uy * vx)};
        const float len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        // A triangle without area has a zero cross product; dividing by its length would put NaN
        // into the file, so its normal stays zero.
        if (len > 0) {
            for (float& c : n) c /= len;
        }
        for (int v = 0; v < 3; ++v) {
            FileVertex fv;
            fv.position = {static_cast<float>(t[3 * v]), static_cast<float>(t[3 * v + 1]),
                           static_cast<float>(t[3 * v + 2])};
            fv.normal = n;
            fv.uv = {v == 1 ? 1.f : 0.f, v == 2 ? 1.f : 0.f};
            vertices.push_back(fv);
        }
    }
    return vertex_bytes(vertices);
}

// The texture name joins the submodel to its texture, and is made of red, green, blue and the
// type: {40, 160, 40, 255} with type 1 gives "Colour40_160_40_1". Alpha is not part of it.
ModelFile one_mesh(const std::vector<Tri>& tris, int materialType, std::array<std::uint8_t, 4> colour) {
    ModelFile m;
    const std::string name = "Colour" + std::to_string(colour[0]) + "_" + std::to_string(colour[1]) + "_" +
                             std::to_string(colour[2]) + "_" + std::to_string(materialType);
    m.textures = {solid_texture(name, 2, 2, colour)};
    FileMaterial material{.name = "Material", .type = materialType};
    // These two types take a reflection map as well, and the model's only texture serves for it.
    if (materialType == 4 || materialType == 5) material.reflectionMap = name;
    if (materialType == 3) material.outlineThickness = 25;
    m.materials = {material};
    m.submodels = {FileSubmodel{
        .vertices = mesh_bytes(tris), .material = "Material", .texture = name, .normalMap = "NomDefault"}};
    return m;
}

// Eight numbers for each bone: a rotation quaternion with its scalar last, here no turn, then four
// zeros for no shift.
const std::array<float, 8> kIdentityDq{0, 0, 0, 1, 0, 0, 0, 0};

// The bones form a chain in which bone 0 names itself as parent: three bones have the parents 0, 0
// and 1. Each animation ends in the pose it starts with, so repeating it makes no jump.
void add_rig(ModelFile& m, int bones, const std::vector<std::string>& animations) {
    for (int b = 0; b < bones; ++b) m.bones.push_back(FileBone{.parent = b == 0 ? 0 : b - 1});
    // The sine and cosine of 15 degrees, which is a turn of 30 degrees about z.
    const std::array<float, 8> turned{0, 0, 0.2588f, 0.9659f, 0, 0, 0, 0};
    for (const std::string& name : animations) {
        FileAnimation a{.name = name};
        a.keyframes = {{.time = 0, .bones = std::vector(bones, kIdentityDq)},
                       {.time = 0.5f, .bones = std::vector(bones, turned)},
                       {.time = 1, .bones = std::vector(bones, kIdentityDq)}};
        m.animations.push_back(a);
    }
}

// Both triangles run counter-clockwise seen from above, so their normals point to +z.
std::vector<Tri> floor_triangles(double half, double z) {
    return {{-half, -half, z, half, -half, z, half, half, z},
            {-half, -half, z, half, half, z, -half, half, z}};
}

// A folder that cannot be made leaves the write to fail and report it.
bool save(const ModelFile& m, const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    return save_bytes(write_model_file(m).bytes, path);
}

}  // namespace

// `&=` does not short-circuit, so a failed file does not keep the following ones from being tried.
// File names are appended straight to `d`, hence the "/" it must end in.
bool write_demo_files(const std::string& d) {
    bool ok = true;
    ok &= save(one_mesh(cube_triangles({0, 0, 10}, 6), 1, {40, 160, 40, 255}), d + "Demo 1/LowpolyTree.kaz");
    const char* materialNames[6] = {
        "Diffuse", "Specular", "Outlines", "Spheremap", "EquirectangularReflection", "Normalmap"};
    // Paired with the names by index. "Normalmap" has type 2 as "Specular" does, so these two
    // files are built from the same values.
    const int materialTypes[6] = {1, 2, 3, 4, 5, 2};
    for (int k = 0; k < 6; ++k) {
        ok &= save(one_mesh(cube_triangles({0, 0, 0}, 1), materialTypes[k], {200, 60, 60, 255}),
                   d + "Demo 2/MaterialDemo" + materialNames[k] + ".kaz");
    }
    ok &= save(one_mesh(cube_triangles({0, 0, 0}, 0.3), 0, {255, 255, 200, 255}), d + "Demo 3/Light.kaz");
    ModelFile level = one_mesh(floor_triangles(6, -1), 1, {90, 90, 200, 255});
    // A node's type is four times the index of its name here: 8 is index 2, "Equirectangular". The
    // lower-case "diffuse" (12) is a name of its own and is not among the spheres DemoFileFacts
    // counts.
    level.nodeTypes = {
        {.name = "Diffuse"}, {.name = "Light"}, {.name = "Equirectangular"}, {.name = "diffuse"}};
    // Three corners of a square with side 6, one unit above the origin.
    const FileFrame a{.position = {-3, -3, 1}}, b{.position = {3, -3, 1}}, c{.position = {3, 3, 1}};
    level.nodes = {
        FileNode{.type = 0, .frame = {.position = {-2, 0, 0}}},
        FileNode{.type = 4, .frame = {.position = {0, 0, 2}}, .properties = {path_property(1, {a, b, c})}},
        FileNode{.type = 0, .frame = {.position = {2, 0, 0}}},
        FileNode{.type = 8, .frame = {.position = {0, 2, 0}}},
        FileNode{.type = 12, .frame = {.position = {0, -2, 0}}},
        FileNode{.type = 4, .frame = {.position = {1, 1, 2}}, .properties = {number_property(-1)}}};
    ok &= save(level, d + "Demo 3/PathDemo.kaz");

    ModelFile dragon = one_mesh(cube_triangles({0, 0, 6}, 5), 1, {180, 40, 40, 255});
    add_rig(dragon, 2, {"Fly"});
    ok &= save(dragon, d + "Demo 4/Dragon.kaz");
    ModelFile orlaine = one_mesh(cube_triangles({0, 0, 6}, 4), 1, {220, 180, 140, 255});
    add_rig(orlaine, 15, {"Idle"});
    ok &= save(orlaine, d + "Demo 5/Orlaine.kaz");

    ModelFile player = one_mesh(cube_triangles({0, 0, 8}, 6), 1, {220, 180, 140, 255});
    add_rig(player, 2, {"Idle", "Run", "Fall", "Land", "Jump1", "Jump2", "Jump3"});
    ok &= save(player, d + "Demo 6/Orlaine.kaz");
    ok &= save(one_mesh(cube_triangles({0, 0, -0.5}, 0.5), 0, {0, 0, 0, 255}), d + "Demo 6/ShadowCone.kaz");
    // The level is written only when the files before it were.
    return ok && write_demo6_level(d, {});
}

// The file is saved before the collision error is looked at, so a false result can still leave a
// level on disk.
bool write_demo6_level(const std::string& d, const std::vector<std::array<double, 9>>& extra) {
    std::vector<Tri> triangles = floor_triangles(3000, 0);
    triangles.insert(triangles.end(), extra.begin(), extra.end());
    ModelFile levelModel = one_mesh(triangles, 1, {120, 160, 90, 255});
    RegionTreeParams params;
    params.padding = 20;
    const CollisionData col = kaz_build_collision_data(triangles, params);
    levelModel.colTriangles = col.triangles;
    levelModel.colRegions = col.regions;
    // "Player " with its trailing space is a different name, used by the node of type 8, so the
    // level still has one player as DemoFileFacts says.
    levelModel.nodeTypes = {{.name = "Player"}, {.name = "Lamp"}, {.name = "Player "}};
    levelModel.nodes = {FileNode{.type = 0, .frame = {.position = {0, 0, 0}}},
                        FileNode{.type = 4,
                                 .frame = {.position = {0, 0, 50}},
                                 .hasLight = true,
                                 .light = {0, 0, 50, 300, 1, 1, 1, 1}},
                        FileNode{.type = 8, .frame = {.position = {30, 0, 0}}}};
    // Out of 255 these are 0.2, 0.4 and 0.6, the values the ambient colour test in system_test.cpp
    // expects.
    levelModel.ambient = {51, 102, 153};
    return save(levelModel, d + "Demo 6/LevelModel.kaz") && col.error.empty();
}

}  // namespace kaz_test
