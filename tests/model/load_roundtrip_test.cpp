// A file written by the fixture writer comes back whole: every section, value by value.
#include <gtest/gtest.h>

#include <kaz/model/path.h>
#include <kaz/model/texture_registry.h>
#include <kaz/runtime/gpu/texture.h>
#include <kaz/runtime/gpu/vertex.h>
#include "tests/model/load_test_fixture.h"

namespace {

using namespace kaz_test;
using LoadRoundTripTest = KazTest;

// Writes the full sample file, loads it, and compares the record with the ModelFile it came from,
// section by section in the order of the file. Expected values come from the file description by
// the same scaling the reader applies, so a change to the sample needs no change here unless it
// breaks a condition the loops rely on. Names are resolved through the texture registry, which the
// load has filled. Floats are widened to double before comparing; that step is exact, so equality
// needs no tolerance.
template <std::size_t N>
std::array<double, N> widened(const std::array<float, N>& values) {
    std::array<double, N> out{};
    for (std::size_t i = 0; i < N; ++i) out[i] = values[i];
    return out;
}

TEST_F(LoadRoundTripTest, EverySectionOfTheFullFile) {
    const ModelFile file = full_model_file();
    const ModelRecord& model = load(file, "Full.kaz");
    ASSERT_TRUE(model.loaded);
    ASSERT_FALSE(model.damaged);
    EXPECT_EQ(model.name, "Full.kaz");

    for (const FileTexture& t : file.textures) {
        // The sample is in the embedded form, so its textures are registered under their plain
        // names, without model name or position.
        const TextureEntry* entry = kaz__texture_entry(kaz_texture_get_index(t.name));
        ASSERT_NE(entry, nullptr) << t.name;
        EXPECT_EQ(entry->flag, t.flag);
        EXPECT_EQ(rt::sprite_get_rgba(entry->sprite), t.pixels) << t.name;
    }

    ASSERT_EQ(model.material.size(), file.materials.size());
    for (std::size_t i = 0; i < file.materials.size(); ++i) {
        const FileMaterial& f = file.materials[i];
        const MaterialRow& m = model.material[i];
        EXPECT_EQ(m.name, f.name);
        EXPECT_EQ(m.type, f.type);
        EXPECT_EQ(m.reflectivity, f.reflectivity / 127.0) << f.name;
        EXPECT_EQ(m.damping, f.damping) << f.name;
        EXPECT_EQ(m.celSteps, f.celSteps) << f.name;
        EXPECT_EQ(m.rimPower, f.rimPower) << f.name;
        EXPECT_EQ(m.rimFactor, f.rimFactor / 127.0) << f.name;
        // Some fields are filled for certain material types only, and type 5 belongs to two of
        // these groups. For the other types the row must hold the default: 0, or -1 for the
        // reflection map.
        const bool fragment = f.type == 2 || f.type == 5, outline = f.type == 3,
                   map = f.type == 4 || f.type == 5;
        // The byte is spread around zero: 0 gives -1, 127 gives 0 and 254 gives 1.
        EXPECT_EQ(m.normalMapFactor, fragment ? f.normalMapFactor / 127.0 - 1 : 0) << f.name;
        EXPECT_EQ(m.maxSamples, fragment ? f.maxSamples : 0) << f.name;
        EXPECT_EQ(m.outlineThickness, outline ? f.outlineThickness / 25.0 : 0) << f.name;
        EXPECT_EQ(m.outlineColour[2], outline ? f.outlineColour[2] / 255.0 : 0) << f.name;
        EXPECT_EQ(m.reflectionMap, map ? kaz_texture_get_index(f.reflectionMap) : -1) << f.name;
        EXPECT_EQ(m.reflectionFactor, map ? f.reflectionFactor / 255.0 : 0) << f.name;
    }

    ASSERT_EQ(model.vBuff.size(), file.submodels.size());
    for (std::size_t i = 0; i < file.submodels.size(); ++i) {
        const FileSubmodel& f = file.submodels[i];
        EXPECT_EQ(rt::vertex_get_buffer_size(model.vBuff[i]), static_cast<int>(f.vertices.size()));
        EXPECT_EQ(model.Visible[i], f.visible);
        // The list of material indices ends at the last submodel whose material was found, so
        // indexing it for every submodel needs the last one in the sample to name a listed
        // material.
        EXPECT_EQ(model.material[static_cast<std::size_t>(model.matInd[i])].name, f.material);
        EXPECT_EQ(model.texInd[i], kaz_texture_get_index(f.texture));
        EXPECT_EQ(model.nomInd[i], kaz_texture_get_index(f.normalMap));
    }

    EXPECT_EQ(model.nodeTypeNames.at(0), file.nodeTypes[0].name);
    EXPECT_EQ(model.nodeTypeNames.at(4), file.nodeTypes[1].name);
    // The number list ends at the highest key, 4, so its last element belongs to the second type.
    EXPECT_EQ(model.nodeTypeNumbers.back(), file.nodeTypes[1].number);
    ASSERT_EQ(model.nodeList.size(), file.nodes.size());
    for (std::size_t n = 0; n < file.nodes.size(); ++n) {
        const FileNode& f = file.nodes[n];
        const NodeEntry& node = model.nodeList[n];
        EXPECT_EQ(node.type, f.type);
        EXPECT_EQ((std::array{node.matrix[12], node.matrix[13], node.matrix[14]}), widened(f.frame.position));
        EXPECT_EQ(node.light, f.hasLight ? kaz::RealArray(widened(f.light)) : kaz::RealArray{0});
        // This cursor walks the flat property list: one place for the type, then one for the value
        // if the type is 0, 1 or 2. Other types move it by one place only.
        std::size_t at = 0;
        for (const FileProperty& p : f.properties) {
            ASSERT_LT(at, node.propertyList.size());
            EXPECT_EQ(node.propertyList[at++], NodeValue(double(p.type)));
            if (p.type == 0) {
                EXPECT_EQ(node.propertyList[at++], NodeValue(double(p.number)));
            } else if (p.type == 1) {
                EXPECT_EQ(node.propertyList[at++], NodeValue(p.text));
            } else if (p.type == 2) {
                const int path = std::get<PathId>(node.propertyList[at++]).id;
                EXPECT_EQ(kaz_path_get_closed(path), p.closed);
                ASSERT_EQ(kaz_path_get_number(path), double(p.points.size()));
                // The last point is compared because it is reached only if the points before it
                // were stepped through correctly. A path in the sample needs at least one point,
                // since back() on an empty list is undefined.
                const kaz::RealArray last = *kaz_path_get_point(path, static_cast<int>(p.points.size()) - 1);
                EXPECT_EQ((std::array{last[12], last[13], last[14]}), widened(p.points.back().position));
            }
        }
        // Ending exactly at the size shows that the reader added nothing beyond the file's
        // properties.
        EXPECT_EQ(at, node.propertyList.size());
    }
    // Four times node 1 plus 2 gives 6.
    EXPECT_EQ(model.lightIndexList, (std::vector<int>{6}));
    EXPECT_EQ(model.amCol, (std::array{1.0, 0.0, 0.2}));

    EXPECT_EQ(rt::buffer_get_size(model.colTriBuffer), static_cast<int>(file.colTriangles.size()));
    EXPECT_EQ(rt::buffer_get_size(model.colRegionBuffer), static_cast<int>(file.colRegions.size()));

    ASSERT_EQ(model.bindPose.size(), file.bones.size());
    for (std::size_t b = 0; b < file.bones.size(); ++b) {
        EXPECT_EQ(model.bindPose[b].dq, widened(file.bones[b].dq));
        EXPECT_EQ(model.bindPose[b].parent, file.bones[b].parent);
        EXPECT_EQ(model.bindPose[b].extra, file.bones[b].extra);
    }
    ASSERT_EQ(model.animationList.size(), file.animations.size());
    for (std::size_t a = 0; a < file.animations.size(); ++a) {
        const FileAnimation& f = file.animations[a];
        const KeyframeGrid& grid = model.animationList[a].grid;
        EXPECT_EQ(model.animationList[a].name, f.name);
        // A fatal check, because the loops below index the file's keyframes by the grid's width.
        ASSERT_EQ(grid.width(), static_cast<int>(f.keyframes.size()));
        for (int k = 0; k < grid.width(); ++k) {
            EXPECT_EQ(grid.time[static_cast<std::size_t>(k)], f.keyframes[static_cast<std::size_t>(k)].time);
            for (int b = 0; b < grid.boneCount; ++b) {
                // Keyframe bones are looked up by the same index as the bind pose, so each
                // keyframe of the sample must list as many bones as the grid counts.
                const auto expected =
                    widened(f.keyframes[static_cast<std::size_t>(k)].bones[static_cast<std::size_t>(b)]);
                EXPECT_TRUE(std::equal(expected.begin(), expected.end(), grid.value(k, b).begin()))
                    << a << k << b;
            }
        }
    }
}

}  // namespace
