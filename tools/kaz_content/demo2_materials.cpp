// Demo 2: one sphere per material type, each on a small unlit plinth (the basic material).
#include <cmath>
#include <numbers>

#include "tools/kaz_content/content.h"
#include "tools/kaz_content/materials.h"
#include "tools/kaz_content/textures.h"

namespace kaz_content {

namespace {

constexpr double kRadius = 1.2;

// Each sphere's file embeds its own copy of the checker under a name of its own: the registry keys
// textures by name, so a name shared by the six files would have each load replace the sprite the
// others draw with (and report it).
std::string plinth_texture_name(const kaz_writer::FileMaterial& sphere) {
    // The sphere's material name makes the texture name unique ("Diffuse" gives
    // "PlinthCheckerDiffuse"), so no two of the six materials may share a name.
    return "PlinthChecker" + sphere.name;
}

// The plinth stands from z = -1.75 to -1.45 with a ring half sunk in its top, below the ball's
// lowest point at -1.2. Demo 3 sets its sphere nodes 1.75 above the floor to match this base, so
// the two numbers must change together.
kaz_writer::FileSubmodel plinth(const kaz_writer::FileMaterial& basic, const std::string& texture) {
    Mesh mesh;
    add_tube(mesh, translated({0, 0, -1.75}), 0.3, 0.9, 0.75, 24, true, {{255, 255, 255, 255}, 2});
    add_torus(mesh, translated({0, 0, -1.45}), 0.7, 0.06, 32, 6, {{255, 220, 120, 255}, 1});
    return submodel(mesh, basic, texture);
}

kaz_writer::FileTexture plinth_texture(const std::string& name) {
    return embedded(name, checker_image(64, 64, 8, {60, 60, 70, 255}, {200, 200, 210, 255}));
}

// Height of a brick wall at (u, v): 0 in the joints, near 1 on the bricks. Odd rows are shifted by
// half a brick. At u = 0.5, v = 0.1 the point is in row 0 with x = 2, on a joint, so the height is
// 0; at v = 0.2 it is in row 1 with x = 2.5, the middle of a brick. The row count must stay even,
// or the shift would not match where the texture repeats.
double bricks_height(double u, double v) {
    const int rows = 8, cols = 4;
    const double y = v * rows, row = std::floor(y);
    const double x = u * cols + (static_cast<int>(row) % 2 ? 0.5 : 0);
    const double fx = x - std::floor(x), fy = y - row;
    const double edge = std::min(std::min(fx, 1 - fx) * 2.0 * cols / rows, std::min(fy, 1 - fy));
    // The height climbs from the joint and is full once edge reaches 1/12, which gives the bricks
    // a short bevel instead of a hard step.
    const double mortar = std::clamp(edge * 12, 0.0, 1.0);
    return mortar * (0.85 + 0.15 * tile_noise(61, u, v, 16, 2));
}

// What differs from one sphere file to the next. The callers fill it by position, so the order of
// the fields matters.
struct SphereParts {
    std::string file;
    kaz_writer::FileMaterial material;
    kaz_writer::FileTexture texture;
    std::vector<kaz_writer::FileTexture> extra;  // normal map, reflection map
    // The four files without a normal map of their own keep this name.
    std::string normalMap = "NomDefault";
};

// Builds one file with two submodels, the ball and its plinth. The extra textures are only
// embedded here: they are used through their names, by normalMap or by the material's
// reflectionMap, so those strings must match the embedded ones.
ContentFile sphere_file(SphereParts parts) {
    kaz_writer::ModelFile m;
    const auto basic = material("Plinth", 0);
    const std::string plinthTexture = plinth_texture_name(parts.material);
    m.textures = {parts.texture, plinth_texture(plinthTexture)};
    for (auto& t : parts.extra) m.textures.push_back(t);
    m.materials = {parts.material, basic};
    Mesh ball;
    add_sphere(ball, translated({0, 0, 0}), kRadius, 24, 36, {{255, 255, 255, 255}, 2});
    m.submodels = {submodel(ball, parts.material, parts.texture.name, parts.normalMap),
                   plinth(basic, plinthTexture)};
    return {"Demo 2/" + parts.file, std::move(m)};
}

}  // namespace

std::vector<ContentFile> demo2_files() {
    std::vector<ContentFile> files;

    files.push_back(sphere_file(
        {"MaterialDemoDiffuse.kaz",
         material("Diffuse", 1),
         embedded("DiffuseMarble", noise_image(128, 128, 71, 4, {180, 80, 30, 255}, {250, 190, 120, 255})),
         {}}));

    files.push_back(sphere_file(
        {"MaterialDemoSpecular.kaz",
         material("Specular", 1, 127, 40, 3, 50),
         embedded("SpecularBlue", noise_image(128, 128, 72, 4, {20, 50, 140, 255}, {70, 120, 220, 255})),
         {}}));

    auto outline = material("Outlines", 3, 60, 20, 0, 0, 3);
    outline.outlineThickness = 100;
    outline.outlineColour = {10, 10, 20};
    files.push_back(
        sphere_file({"MaterialDemoOutlines.kaz",
                     outline,
                     embedded("ToonStripes", paint_image(128, 128,
                                                         [](double u, double v) {
                                                             // Slanted stripes that repeat without a seam: across
                                                             // u the sum grows by 8 and across v by 2, both whole
                                                             // numbers of two-stripe periods. At u = 0.1 the sum
                                                             // is 0.8 for v = 0 (yellow) and 1.2 for v = 0.2
                                                             // (orange).
                                                             return (static_cast<int>(u * 8 + v * 2) % 2)
                                                                        ? Rgba{250, 210, 60, 255}
                                                                        : Rgba{240, 120, 40, 255};
                                                         })),
                     {}}));

    auto spheremap = material("Spheremap", 4, 80, 30);
    spheremap.reflectionMap = "ChromeSphereMap";
    spheremap.reflectionFactor = 200;
    files.push_back(sphere_file(
        {"MaterialDemoSpheremap.kaz",
         spheremap,
         embedded("BrushedMetal", noise_image(64, 64, 73, 8, {120, 120, 130, 255}, {190, 190, 200, 255})),
         {embedded("ChromeSphereMap", spheremap_image(128, 128))}}));

    auto reflection = material("Equirectangular", 5, 127, 60);
    reflection.normalMapFactor = 160;
    reflection.reflectionMap = "SkyPanorama";
    reflection.reflectionFactor = 170;
    // This sphere uses both kinds of map: the material names the panorama, while the last field
    // hands the normal map's name to the submodel.
    files.push_back(sphere_file(
        {"MaterialDemoEquirectangularReflection.kaz",
         reflection,
         embedded("PearlWhite", noise_image(64, 64, 74, 4, {200, 205, 215, 255}, {240, 245, 255, 255})),
         {embedded("HammeredNormals",
                   normal_map_from_height(128, 128, 4,
                                          [](double u, double v) { return tile_noise(75, u, v, 8, 2); })),
          embedded("SkyPanorama", panorama_image(256, 128))},
         "HammeredNormals"}));

    auto normalmap = material("Normalmap", 2, 60, 25);
    normalmap.normalMapFactor = 210;
    normalmap.minSamples = 8;
    normalmap.maxSamples = 24;
    normalmap.heightMapScale = 20;
    files.push_back(
        sphere_file({"MaterialDemoNormalmap.kaz",
                     normalmap,
                     embedded("RedBricks", paint_image(128, 128,
                                                       [](double u, double v) {
                                                           // The same height function drives the colour here
                                                           // and the normal map below, so the painted joints
                                                           // and the grooves fall in the same places.
                                                           const double h = bricks_height(u, v);
                                                           const Rgba brick = mix(Rgba{140, 50, 35, 255},
                                                                                  Rgba{190, 90, 60, 255},
                                                                                  tile_noise(76, u, v, 8, 3));
                                                           // The height is the mixing weight: 0 gives the grey
                                                           // of the mortar, 1 the brick's own colour.
                                                           return mix(Rgba{180, 175, 165, 255}, brick, h);
                                                       })),
                     {embedded("RedBricksNormals", normal_map_from_height(128, 128, 10, bricks_height))},
                     "RedBricksNormals"}));
    return files;
}

}  // namespace kaz_content
