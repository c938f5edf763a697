// Writes the extra seeds of the model-use fuzzer: models whose collision data come from the region
// tree builder (so the queries walk real trees) and models with rigs and animations, each followed by a
// few different runs of query parameter bytes. The model-file seeds (fuzz_seeds.cpp) are used too.
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <kaz/collision/region_tree_builder.h>
#include "tools/model_writer/model_file_writer.h"
#include "tools/program_arguments/program_arguments.h"

using namespace kaz_writer;

namespace {

// Builds one small triangle level in code, runs it through kaz_build_collision_data with three
// parameter sets, and saves the results, some with a rig and skinned triangles added. Each model
// is serialised once and written three times, with a different tail of pseudo-random bytes that
// the fuzzer reads as query parameters. Fixed constants drive it all, so the tails come out the
// same on each run. A collision build error in the tree loop ends the program at once, while a
// failed write is only counted.
constexpr const char* kUsage =
    "usage: kaz_model_use_seeds CORPUS_FOLDER\n"
    "Writes the extra seeds of the model-use fuzzer, models with built collision trees and rigs, each\n"
    "followed by query bytes, into CORPUS_FOLDER, which must exist.\n"
    "Exit status: 0 every seed written, 1 a seed not written (named above), 2 a wrong command line.\n"
    "  -h, --help  print this and exit\n";

using Triangle = std::array<double, 9>;

// A ground of 4 x 4 quads with a ridge, a ramp and a wall: flat, sloped and vertical faces.
std::vector<Triangle> level() {
    std::vector<Triangle> out;
    const double step = 8;
    // Height depends on the grid corner alone, so neighbouring quads meet without gaps. The ridge
    // is the corner line i == 2, at x = 16: height(2, 3) is 2 + 0.75 = 2.75, height(1, 3) is 0.75.
    const auto height = [](int i, int j) { return (i == 2 ? 2.0 : 0.0) + 0.25 * j; };
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 4; ++i) {
            const double x0 = i * step, y0 = j * step, x1 = x0 + step, y1 = y0 + step;
            // Both triangles share the diagonal from (x0, y0) to (x1, y1) and turn the same way,
            // so their normals both point up.
            out.push_back({x0, y0, height(i, j), x1, y0, height(i + 1, j), x1, y1, height(i + 1, j + 1)});
            out.push_back({x0, y0, height(i, j), x1, y1, height(i + 1, j + 1), x0, y1, height(i, j + 1)});
        }
    }
    out.push_back({2, 2, 0, 14, 2, 7, 14, 10, 7});
    out.push_back({2, 2, 0, 14, 10, 7, 2, 10, 0});
    out.push_back({20, 0, 0, 20, 30, 0, 20, 30, 10});
    out.push_back({20, 0, 0, 20, 30, 10, 20, 0, 10});
    out.push_back({5, 5, 1, 5, 5, 1, 6, 6, 1});  // no area: kept in the table, listed nowhere
    return out;
}

// A four-bone chain with a walk, a one-key pose and an animation whose keys share a time.
void add_rig(ModelFile& m) {
    // The first four numbers are the rotation with w last, and must have length 1: 0.36 + 0.64 =
    // 1. In bent the last four are also perpendicular to them, as a unit dual quaternion requires.
    const std::array<float, 8> id{0, 0, 0, 1, 0, 0, 0, 0}, turned{0, 0, 0.6f, 0.8f, 0, 0, 0, 0},
        bent{0.6f, 0, 0, 0.8f, 0, 0.3f, 0, 0};
    // Parents are indices into this list; the first bone names itself. Each keyframe below gives
    // one entry per bone, so adding a bone means extending them all.
    m.bones = {FileBone{.parent = 0}, FileBone{.dq = {0, 0, 0, 1, 0.5f, 0, 0, 0}, .parent = 0},
               FileBone{.dq = {0, 0, 0, 1, 1, 0, 0, 0}, .parent = 1},
               FileBone{.dq = {0, 0, 0, 1, 1.5f, 0, 0, 0}, .parent = 2}};
    m.animations = {
        FileAnimation{.name = "Walk",
                      .keyframes = {{.time = 0, .bones = {id, id, turned, bent}},
                                    {.time = 0.25f, .bones = {turned, bent, id, id}},
                                    {.time = 0.75f, .bones = {bent, id, id, turned}}}},
        FileAnimation{.name = "Idle", .keyframes = {{.time = 0.5f, .bones = {id, turned, id, bent}}}},
        FileAnimation{.name = "Jump",
                      .keyframes = {{.time = 0.5f, .bones = {id, id, id, id}},
                                    {.time = 0.5f, .bones = {bent, bent, bent, bent}}}},
    };
}

// A submodel of skinned triangles, so drawing with a sample has something to skin.
void add_skinned_submodel(ModelFile& m) {
    std::vector<FileVertex> vertices;
    for (int t = 0; t < 4; ++t) {
        for (int v = 0; v < 3; ++v) {
            FileVertex vertex;
            vertex.position = {0.1f * t + 0.05f * v, 0.1f * v, 0};
            // Triangle t follows bones t and t + 1, wrapping so that the last uses 3 and 0; the
            // indices stay within the four bones of add_rig. The weights 170 and 85 add up to 255.
            vertex.bones = {static_cast<std::uint8_t>(t), static_cast<std::uint8_t>((t + 1) % 4), 0, 0};
            vertex.weights = {170, 85, 0, 0};
            vertices.push_back(vertex);
        }
    }
    m.materials = {FileMaterial{.name = "Skin", .type = 1}};
    m.submodels = {FileSubmodel{.vertices = vertex_bytes(vertices), .material = "Skin"}};
}

// Appends 64 bytes, as many as kParameterBytes in model_use_fuzz.cpp, so the queries read none of
// the model's own bytes. The multiplication wraps modulo 2^32, and the top byte is taken because
// the low bits of such a generator repeat quickly. Seed 1 becomes 1015568748, whose top byte is
// 60.
Bytes with_parameters(Bytes bytes, std::uint32_t seed) {
    for (int i = 0; i < 64; ++i) {
        seed = seed * 1664525u + 1013904223u;
        bytes.push_back(static_cast<std::uint8_t>(seed >> 24));
    }
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    int exitStatus = 0;
    const auto args = kaz_tools::program_arguments(
        argc, argv, {"kaz_model_use_seeds", kUsage, 1, 1, "give one corpus folder"}, exitStatus);
    if (!args) return exitStatus;
    const std::string dir = args->front() + "/";
    int written = 0, wanted = 0;
    const auto save = [&](const ModelFile& m, const std::string& name) {
        const Bytes bytes = write_model_file(m).bytes;
        for (std::uint32_t variant = 0; variant < 3; ++variant) {
            ++wanted;
            const std::string file = dir + name + "-" + std::to_string(variant) + ".kaz";
            // The variants start from seeds 1, 7920 and 15839.
            written += save_bytes(with_parameters(bytes, variant * 7919u + 1u), file) ? 1 : 0;
        }
    };

    const std::vector<Triangle> triangles = level();
    const std::array<RegionTreeParams, 3> trees{
        RegionTreeParams{.maxDepth = 0},
        RegionTreeParams{.maxDepth = 3, .maxTrianglesPerLeaf = 2, .padding = 1},
        RegionTreeParams{
            .maxDepth = 6, .maxTrianglesPerLeaf = 1, .padding = 0.5, .origin = {{-4, -4, -4}}, .edge = 48},
    };
    for (std::size_t t = 0; t < trees.size(); ++t) {
        const CollisionData data = kaz_build_collision_data(triangles, trees[t]);
        if (!data.error.empty()) {
            std::fprintf(stderr, "collision data not built: %s\n", data.error.c_str());
            return 1;
        }
        ModelFile m;
        m.colTriangles = data.triangles;
        m.colRegions = data.regions;
        save(m, "level-" + std::to_string(t));
        if (t == 1) {
            // The plain level is already saved, so m can be extended in place and keeps its
            // collision data.
            add_rig(m);
            add_skinned_submodel(m);
            save(m, "rigged-level");
        }
    }

    ModelFile rig;
    add_rig(rig);
    add_skinned_submodel(rig);
    save(rig, "rig");

    ModelFile everything = full_model_file();
    // The same arguments passed the error check in the loop above.
    const CollisionData data = kaz_build_collision_data(triangles, trees[1]);
    everything.colTriangles = data.triangles;
    everything.colRegions = data.regions;
    save(everything, "full-level");

    std::printf("%d seed files in %s\n", written, dir.c_str());
    return written == wanted ? 0 : 1;
}
