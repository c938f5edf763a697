// The last four sections: collision blocks, the bind pose, the keyframed animations and the extra
// data, which is stepped over.
#include "model/load_sections.h"
#include "runtime/report.h"

namespace {

// Eight 32-bit floats, a parent byte and an extra byte make 34. The sizes are doubles, so products
// with counts from the file cannot overflow an int.
constexpr double kBoneBytes = 8 * 4 + 1 + 1;
constexpr double kBoneValueBytes = 8 * 4;

// A byte-for-byte copy of the next block, or an invalid handle when it does not fit.
rt::Buffer read_block(ModelFileReader& file, double bytes, const char* what) {
    // The check must come first, since subspan does not test its range.
    if (!file.require(bytes, what)) return rt::Buffer{};
    // Copied in one step, not zero-filled first.
    const rt::Buffer block = rt::buffer_create_from_bytes(
        rt::buffer_bytes(file.buffer())
            .subspan(static_cast<std::size_t>(file.tell()), static_cast<std::size_t>(bytes)),
        rt::buffer_fixed);
    // Copying from the buffer does not move the reader, so the block is stepped over here.
    file.skip(bytes, what);
    return block;
}

std::array<double, 8> read_dualquat(ModelFileReader& file) {
    std::array<double, 8> dq{};
    for (double& v : dq) v = file.read(rt::buffer_f32);
    return dq;
}

}  // namespace

void kaz__load_collision(LoadContext& load) {
    ModelFileReader& file = load.file;
    file.seek(load.offset(Section::collision));
    const double triangleBytes = file.read(rt::buffer_u32);
    // A triangle size of 0 means no collision data, and no region size is read after it.
    if (triangleBytes > 0) {
        const rt::Buffer triangles = read_block(file, triangleBytes, "the collision triangles");
        if (!triangles.valid()) return;
        const double regionBytes = file.read(rt::buffer_u32);
        const rt::Buffer regions = read_block(file, regionBytes, "the collision regions");
        // Both buffers or neither.
        if (!regions.valid()) {
            // The model does not hold the triangles yet, so they are freed here.
            rt::buffer_delete(triangles);
            return;
        }
        load.model.colTriBuffer = triangles;
        load.model.colRegionBuffer = regions;
    }
    load.model.colTriGrid.reset();
    load.model.colRegionList.reset();
}

void kaz__load_rig(LoadContext& load) {
    ModelFileReader& file = load.file;
    file.seek(load.offset(Section::rig));
    const int count = static_cast<int>(file.read(rt::buffer_u8));
    // One check covers the whole table; 3 bones need 102 bytes.
    if (!file.require(count * kBoneBytes, std::to_string(count) + " bones")) return;
    for (int b = 0; b < count; ++b) {
        BindBone bone;
        bone.dq = read_dualquat(file);
        bone.parent = static_cast<int>(file.read(rt::buffer_u8));
        bone.extra = static_cast<int>(file.read(rt::buffer_u8));
        // The animation code walks parents by index: one that names no bone becomes the root.
        if (bone.parent >= count) {
            file.refuse("bone " + std::to_string(b) + " names parent " + std::to_string(bone.parent) +
                        " of " + std::to_string(count) + " bones");
            // The loop goes on after the refusal, so bindPose still gets an entry for each bone
            // counted.
            bone.parent = 0;
        }
        load.model.bindPose.push_back(bone);
    }
}

void kaz__load_animations(LoadContext& load) {
    ModelFileReader& file = load.file;
    file.seek(load.offset(Section::animations));
    const int count = static_cast<int>(file.read(rt::buffer_u8));
    // Keyframes carry no bone count of their own, so the rig must be loaded first: its size fixes
    // how many dual quaternions are read per keyframe.
    const int boneCount = static_cast<int>(load.model.bindPose.size());
    // The smallest animation: a bare name and a keyframe count of 0.
    if (!file.require(count * 2.0, std::to_string(count) + " animations")) return;
    for (int a = 0; a < count; ++a) {
        AnimationEntry& animation = load.model.animationList.emplace_back();
        animation.name = file.read_string();
        KeyframeGrid& grid = animation.grid;
        grid.boneCount = boneCount;
        const int keyframes = static_cast<int>(file.read(rt::buffer_u8));
        // Each keyframe is a time and one dual quaternion per bone: with 2 bones, 10 keyframes
        // need 10 * (4 + 64) = 680 bytes. On failure the entry stays in the list with its name and
        // an empty grid.
        if (!file.require(keyframes * (4 + boneCount * kBoneValueBytes),
                          "the keyframes of " + animation.name))
            return;
        grid.time.reserve(static_cast<std::size_t>(keyframes));
        grid.values.reserve(static_cast<std::size_t>(keyframes) * static_cast<std::size_t>(boneCount));
        for (int k = 0; k < keyframes; ++k) {
            grid.time.push_back(file.read(rt::buffer_f32));
            // Values lie keyframe by keyframe, so bone b of keyframe k is at k * boneCount + b.
            for (int b = 0; b < boneCount; ++b) grid.values.push_back(read_dualquat(file));
        }
    }
}

void kaz__load_extra(LoadContext& load) {
    ModelFileReader& file = load.file;
    file.seek(load.offset(Section::extra));
    const int count = static_cast<int>(file.read(rt::buffer_u8));
    // A bare name and one 32-bit count per submodel: 13 bytes for 3 submodels.
    const double smallestEntry = 1 + 4.0 * load.submodelCount;
    if (!file.require(count * smallestEntry, std::to_string(count) + " extra entries")) return;
    for (int e = 0; e < count; ++e) {
        file.read_string();
        for (int s = 0; s < load.submodelCount; ++s) {
            const double values = file.read(rt::buffer_u32);
            // Each count is followed by that many 4-byte values. The product is a double, so a
            // count near the 32-bit limit does not wrap.
            if (!file.skip(values * 4, "extra values")) return;
        }
    }
}
