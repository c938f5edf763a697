// Damaged files: truncated, with sizes and counts that cannot fit, bad names. The load must report
// the failure, keep a record whose parts agree with each other, and never touch memory it lacks.
#include <gtest/gtest.h>

#include <random>

#include <kaz/model/path.h>
#include <kaz/runtime/gpu/vertex.h>
#include "tests/model/load_test_fixture.h"

namespace {

using namespace kaz_test;

// Common checks for files that cannot load properly. load_damaged loads the bytes, requires the
// damaged flag and the failure message, and passes the record on to expect_consistent, which tests
// that its lists still match each other. Tests that expect a sound load, or cannot know the
// outcome, call expect_consistent directly.
class LoadDamagedTest : public KazTest {
  protected:
    // What later readers rely on, whatever the file held.
    static void expect_consistent(const ModelRecord& model) {
        const std::size_t submodels = model.vBuff.size();
        EXPECT_EQ(model.Visible.size(), submodels);
        EXPECT_EQ(model.texInd.size(), submodels);
        EXPECT_EQ(model.nomInd.size(), submodels);
        // matInd may be shorter than the other lists, since it ends at the last submodel that has
        // a material.
        EXPECT_LE(model.matInd.size(), submodels);
        // The cast turns a negative row into a huge number, so this one comparison refuses rows
        // below 0 as well as rows past the end.
        for (int row : model.matInd) EXPECT_LT(static_cast<std::size_t>(row), model.material.size());
        for (rt::VertexBuffer vbuff : model.vBuff) EXPECT_TRUE(rt::vertex_exists(vbuff));
        // The two collision buffers come as a pair; a record with one of them alone counts as
        // broken.
        EXPECT_EQ(model.colTriBuffer.valid(), model.colRegionBuffer.valid());
        for (const BindBone& bone : model.bindPose) {
            EXPECT_GE(bone.parent, 0);
            EXPECT_LT(static_cast<std::size_t>(bone.parent), model.bindPose.size());
        }
        for (const AnimationEntry& animation : model.animationList) {
            EXPECT_EQ(animation.grid.boneCount, static_cast<int>(model.bindPose.size()));
            // The grid holds one value per keyframe and bone, so 2 keyframes of 3 bones need 6.
            // Readers that index by both rely on this product.
            EXPECT_EQ(animation.grid.values.size(), animation.grid.time.size() * model.bindPose.size());
        }
        for (const NodeEntry& node : model.nodeList) {
            EXPECT_EQ(node.matrix.size(), 16u);
            // One element means that the node has no light; eight are a light in the layout of the
            // global light array.
            EXPECT_TRUE(node.light.size() == 1 || node.light.size() == 8);
            for (const NodeValue& value : node.propertyList) {
                if (const PathId* path = std::get_if<PathId>(&value)) {
                    EXPECT_NE(kaz__path_entry(path->id), nullptr);
                }
            }
        }
        for (int light : model.lightIndexList) {
            // A light index is 4 * node + 2, so 6 points to node 1, and that node has to exist.
            EXPECT_EQ(light % 4, 2);
            EXPECT_LT(static_cast<std::size_t>(light / 4), model.nodeList.size());
        }
    }

    // Loads the bytes and checks that the failure was reported instead of success.
    const ModelRecord& load_damaged(const Bytes& bytes, const std::string& context) {
        // Messages of an earlier load would otherwise satisfy or spoil the checks below.
        log.clear();
        const ModelRecord& model = load_bytes(bytes);
        EXPECT_TRUE(model.damaged) << context;
        EXPECT_TRUE(log.contains(rt::LogKind::debug, "Failed to load KAZ model Model.kaz: ")) << context;
        EXPECT_FALSE(log.contains(rt::LogKind::debug, "Successfully loaded")) << context;
        expect_consistent(model);
        return model;
    }
};

// The baseline for the damage tests: it shows that the undamaged file loads without complaint, and
// it fixes the counts that the test of section boundaries expects to find again.
TEST_F(LoadDamagedTest, TheFullFileLoadsCleanly) {
    const ModelRecord& model = load(full_model_file());
    EXPECT_FALSE(model.damaged);
    EXPECT_FALSE(log.contains(rt::LogKind::error, "outside the buffer"));
    expect_consistent(model);
    EXPECT_EQ(model.vBuff.size(), 2u);
    EXPECT_EQ(model.material.size(), 6u);
    EXPECT_EQ(model.nodeList.size(), 2u);
    EXPECT_EQ(model.bindPose.size(), 3u);
    EXPECT_EQ(model.animationList.size(), 2u);
}

TEST_F(LoadDamagedTest, TruncatedAtEveryByte) {
    const WrittenFile written = write_model_file(full_model_file());
    // The loop starts at 64 bytes, as shorter files can fail in other ways and have a test of
    // their own. It ends one byte short of the full length, which would load without damage.
    const std::size_t header = 22 + 40 + 2;
    for (std::size_t size = header; size < written.bytes.size(); ++size) {
        const Bytes prefix(written.bytes.begin(), written.bytes.begin() + static_cast<std::ptrdiff_t>(size));
        load_damaged(prefix, "cut at " + std::to_string(size));
        // One bad cut is enough to go by; the thousands of checks that follow would mostly repeat
        // it.
        if (HasFailure()) return;
    }
}

TEST_F(LoadDamagedTest, TruncatedAtEverySectionBoundaryKeepsTheSectionsBefore) {
    const WrittenFile written = write_model_file(full_model_file());
    for (std::size_t s = 1; s < 8; ++s) {
        // offsets[s] is where section s begins, so the cut keeps sections 0 to s - 1 whole. With s
        // = 3 the materials and submodels are there, while nodes, collision data and bones are
        // missing.
        const std::uint32_t cut = written.offsets[s];
        const ModelRecord& model = load_damaged(Bytes(written.bytes.begin(), written.bytes.begin() + cut),
                                                "section " + std::to_string(s));
        EXPECT_EQ(model.material.size(), s > 1 ? 6u : 0u) << s;
        EXPECT_EQ(model.vBuff.size(), s > 2 ? 2u : 0u) << s;
        EXPECT_EQ(model.nodeList.size(), s > 3 ? 2u : 0u) << s;
        EXPECT_EQ(model.colTriBuffer.valid(), s > 4) << s;
        EXPECT_EQ(model.bindPose.size(), s > 5 ? 3u : 0u) << s;
    }
}

TEST_F(LoadDamagedTest, ShorterThanTheHeader) {
    const Bytes header = write_model_file(ModelFile{}).bytes;
    // The 30-byte file still has its magic and counts as damaged, whereas the empty and the
    // one-byte file are not recognised at all and stay unloaded. load_damaged expects the damaged
    // flag, so it does not fit all three. Each of them still gets an id with a record behind it.
    for (const Bytes& bytes : {Bytes{}, Bytes{'B'}, Bytes(header.begin(), header.begin() + 30)}) {
        log.clear();
        write_file(bytes, "Model.kaz");
        const int id = kaz_model_load("Model.kaz");
        ASSERT_NE(kaz_model_get(id), nullptr);
        EXPECT_FALSE(log.contains(rt::LogKind::debug, "Successfully loaded")) << bytes.size();
        EXPECT_TRUE(
            log.contains(rt::LogKind::error, "Attempting to read from outside the buffer, returning 0"));
        if (bytes.size() == 30) {
            EXPECT_TRUE(kaz_model_get(id)->damaged);
        } else {
            EXPECT_FALSE(kaz_model_get(id)->loaded) << "no magic";
        }
    }
}

// Small files whose layout puts a field at a known place, patched to a value that cannot fit.
struct Patch {
    const char* what;
    // A function instead of a finished file, so each patch is applied to a freshly built one.
    ModelFile (*file)();
    FileSection section;
    std::size_t at;  // from the section's offset
    int width;       // 1 or 4 bytes
    std::uint32_t value;
};

ModelFile one_texture() {
    ModelFile f;
    f.textures = {solid_texture("T", 1, 1, {1, 2, 3, 4})};
    return f;
}
ModelFile one_submodel() {
    ModelFile f;
    f.submodels = {FileSubmodel{.vertices = triangle_bytes(1)}};
    // One extra entry with a single value for the single submodel, which gives the table a value
    // count to patch.
    f.extras = {FileExtraEntry{.name = "", .perSubmodel = {{1}}}};
    return f;
}
ModelFile one_path() {
    ModelFile f;
    // The node has no light, so no light values lie between its fixed part and its property count,
    // and kNodeFixed is enough to find the latter.
    f.nodes = {FileNode{.properties = {path_property(0, {FileFrame{}})}}};
    return f;
}
ModelFile with_collision() {
    ModelFile f;
    // One triangle of 48 bytes. The region size follows at 4 + 48, after the triangle size and the
    // triangle bytes.
    f.colTriangles = Bytes(48, 1);
    f.colRegions = Bytes(8, 2);
    return f;
}
ModelFile with_rig() {
    ModelFile f;
    f.bones = {FileBone{}, FileBone{}};
    f.animations = {FileAnimation{.name = "", .keyframes = {{.time = 0, .bones = {{}, {}}}}}};
    return f;
}
ModelFile empty_file() {
    return ModelFile{};
}

// The three vertices of the one triangle in one_submodel, 132 bytes.
constexpr std::size_t kVertexBytes = 3 * 44;
// The frame is nine floats, 36 bytes, so the part before the property count is 38 bytes.
constexpr std::size_t kNodeFixed = 1 + 36 + 1;  // type, frame, light flag

// Places are added up from the fields before them, so a change to a builder above moves them. An
// empty name takes one byte: the keyframe count is at 2, behind the animation count and an empty
// name. Texture width and height share one 4-byte patch with the width in the low half, so
// 0x00010000 | 20000 means 20000 by 1. The reserved value count 0x40000000 times 4 bytes is 2^32,
// which wraps to 0 in 32 bits and would slip through a size check done in that width.
const Patch kPatches[] = {
    {"texture count", one_texture, FileSection::textures, 0, 1, 255},
    {"texture width and height", one_texture, FileSection::textures, 3, 4, 0xFFFFFFFF},
    {"texture wider than the platform allows", one_texture, FileSection::textures, 3, 4, 0x00010000 | 20000},
    {"material count", empty_file, FileSection::materials, 0, 1, 255},
    {"vertex data size", one_submodel, FileSection::submodels, 0, 4, 0xFFFFFFFF},
    {"vertex data size past the end", one_submodel, FileSection::submodels, 0, 4, 1000},
    {"reserved group count", one_submodel, FileSection::submodels, 4 + kVertexBytes + 3 + 1, 4, 0xFFFFFFFF},
    {"reserved value count", one_submodel, FileSection::submodels, 4 + kVertexBytes + 3 + 1 + 4, 4,
     0x40000000},
    {"node-type count", empty_file, FileSection::nodes, 0, 1, 255},
    {"node count", empty_file, FileSection::nodes, 1, 1, 255},
    {"property count", one_path, FileSection::nodes, 2 + kNodeFixed, 1, 255},
    {"path record count", one_path, FileSection::nodes, 2 + kNodeFixed + 1 + 4, 1, 255},
    {"path point count", one_path, FileSection::nodes, 2 + kNodeFixed + 1 + 5, 1, 255},
    {"collision triangle size", with_collision, FileSection::collision, 0, 4, 0xFFFFFFFF},
    {"collision region size", with_collision, FileSection::collision, 4 + 48, 4, 0x7FFFFFFF},
    {"bone count", empty_file, FileSection::rig, 0, 1, 255},
    {"animation count", empty_file, FileSection::animations, 0, 1, 255},
    {"keyframe count", with_rig, FileSection::animations, 2, 1, 255},
    {"extra count", empty_file, FileSection::extra, 0, 1, 255},
    {"extra value count", one_submodel, FileSection::extra, 2, 4, 0xFFFFFFFF},
};

TEST_F(LoadDamagedTest, SizesAndCountsThatCannotFit) {
    for (const Patch& p : kPatches) {
        WrittenFile written = write_model_file(p.file());
        const std::size_t at = written.offset(p.section) + p.at;
        if (p.width == 1) {
            poke_u8(written.bytes, at, static_cast<std::uint8_t>(p.value));
        } else {
            poke_u32(written.bytes, at, p.value);
        }
        // Taken right before the load, so the differences below show what the load left alive.
        // Buffers made before the failure must either belong to the record or be gone again.
        const int vertexBuffers = rt::vertex_buffer_live_count(), buffers = rt::buffer_live_count();
        const ModelRecord& model = load_damaged(written.bytes, p.what);
        EXPECT_TRUE(log.contains(rt::LogKind::debug, "too large") ||
                    log.contains(rt::LogKind::debug, "does not fit in the file"))
            << p.what;
        EXPECT_EQ(rt::vertex_buffer_live_count() - vertexBuffers, static_cast<int>(model.vBuff.size()))
            << p.what;
        // A kept pair of collision buffers accounts for two; anything beyond that is a leftover of
        // the failed load.
        EXPECT_EQ(rt::buffer_live_count() - buffers, model.colTriBuffer.valid() ? 2 : 0) << p.what;
        if (HasFailure()) return;
    }
}

TEST_F(LoadDamagedTest, OffsetsPastTheEnd) {
    for (std::size_t s = 0; s < 8; ++s) {
        WrittenFile written = write_model_file(full_model_file());
        // The table of section offsets starts at byte 22 with 4 bytes per section, so section 2
        // has its entry at byte 30. Each section gets the impossible offset in turn while the
        // others stay right.
        poke_u32(written.bytes, 22 + 4 * s, 0xFFFFFFFF);
        load_damaged(written.bytes, "offset " + std::to_string(s));
    }
}

TEST_F(LoadDamagedTest, ABoneWhoseParentIsNoBoneHangsFromTheRoot) {
    ModelFile file;
    file.bones = {FileBone{}, FileBone{.parent = 0}, FileBone{.parent = 7}};
    const ModelRecord& model = load_damaged(write_model_file(file).bytes, "parent");
    ASSERT_EQ(model.bindPose.size(), 3u);
    // Bone 0 replaces the missing parent 7, which keeps every parent index inside the list. The
    // load still counts as damaged.
    EXPECT_EQ(model.bindPose[2].parent, 0);
    EXPECT_TRUE(log.contains(rt::LogKind::debug, "bone 2 names parent 7 of 3 bones"));
}

TEST_F(LoadDamagedTest, ReadsPastTheEndGiveZeroWithTheReport) {
    // The extra section's offset points at the end: its count reads 0, everything before loads.
    WrittenFile written = write_model_file(full_model_file());
    // The file now ends exactly where the extra section would begin, so its count is the first
    // byte to be missing.
    written.bytes.resize(written.offset(FileSection::extra));
    poke_u32(written.bytes, 22 + 4 * 7, static_cast<std::uint32_t>(written.bytes.size()));
    const ModelRecord& model = load_damaged(written.bytes, "no extra section");
    // Exactly one report: the count reads as 0, so nothing further is read from that section.
    EXPECT_EQ(log.count(rt::LogKind::error, "Attempting to read from outside the buffer, returning 0"), 1);
    EXPECT_TRUE(log.contains(rt::LogKind::debug, "the file ends early"));
    EXPECT_EQ(model.animationList.size(), 2u);
}

TEST_F(LoadDamagedTest, RandomDamageNeverBreaksTheRecord) {
    const Bytes sound = write_model_file(full_model_file()).bytes;
    // A fixed seed gives the same damage in each run, so the round number in a failure is enough
    // to repeat it.
    std::mt19937 random(20240917);
    for (int round = 0; round < 300; ++round) {
        Bytes bytes = sound;
        const int flips = 1 + static_cast<int>(random() % 8);
        for (int f = 0; f < flips; ++f) {
            // The first 22 bytes are left alone. They hold the magic, and a file without it would
            // be turned away before the damaged parts were read.
            const std::size_t at = 22 + random() % (bytes.size() - 22);
            // About a third of the changes write 255, since large counts and sizes are more likely
            // to reach past the end than arbitrary bytes.
            bytes[at] = static_cast<std::uint8_t>(random() % 3 == 0 ? 255 : random());
        }
        if (random() % 4 == 0) bytes.resize(22 + random() % (bytes.size() - 22));
        log.clear();
        // load_damaged would be wrong here: a change may hit a colour or a coordinate, and such a
        // file still loads. What must hold in either case is that the record agrees with itself.
        const ModelRecord& model = load_bytes(bytes);
        expect_consistent(model);
        if (HasFailure()) {
            ADD_FAILURE() << "round " << round;
            return;
        }
    }
}

}  // namespace
