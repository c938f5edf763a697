// The rig section: the bind pose, per bone its dual quaternion in model space, its parent and a byte
// kept for the writer.
#include <kaz/model/load_sections.h>

namespace {

constexpr double kBoneBytes = kDualQuatBytes + 1 + 1;

}  // namespace

void kaz__load_rig(LoadContext& load) {
    ModelFileReader& file = load.file;
    file.seek(load.offset(Section::rig));
    const int count = static_cast<int>(file.read(rt::buffer_u8));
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
            bone.parent = 0;
        }
        load.model.bindPose.push_back(bone);
    }
}
