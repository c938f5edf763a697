// The animation section: per animation its name and keyframes, each a time and one dual quaternion
// per bone of the bind pose.
#include <kaz/model/load_sections.h>

void kaz__load_animations(LoadContext& load) {
    ModelFileReader& file = load.file;
    file.seek(load.offset(Section::animations));
    const int count = static_cast<int>(file.read(rt::buffer_u8));
    const int boneCount = static_cast<int>(load.model.bindPose.size());
    // The smallest animation: a bare name and a keyframe count of 0.
    if (!file.require(count * 2.0, std::to_string(count) + " animations")) return;
    for (int a = 0; a < count; ++a) {
        AnimationEntry& animation = load.model.animationList.emplace_back();
        animation.name = file.read_string();
        KeyframeGrid& grid = animation.grid;
        grid.boneCount = boneCount;
        const int keyframes = static_cast<int>(file.read(rt::buffer_u8));
        if (!file.require(keyframes * (4 + boneCount * kDualQuatBytes), "the keyframes of " + animation.name))
            return;
        grid.time.reserve(static_cast<std::size_t>(keyframes));
        grid.values.reserve(static_cast<std::size_t>(keyframes) * static_cast<std::size_t>(boneCount));
        for (int k = 0; k < keyframes; ++k) {
            grid.time.push_back(file.read(rt::buffer_f32));
            for (int b = 0; b < boneCount; ++b) grid.values.push_back(read_dualquat(file));
        }
    }
}
