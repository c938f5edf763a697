/*
 * Turns a pose, edited or not, into a sample. The model id is read from the last value, the bone
 * values are copied and skinned in the copy, and both ids are appended again. The bone count comes
 * from the bind pose, not from the pose's length.
 */
#include "animation/sample_from_pose.h"

#include "animation/model_ref.h"
#include "animation/skinning.h"
#include "runtime/report.h"

std::vector<double> kaz_sample_create_from_pose(kaz::Reals pose) {
    if (pose.size() < 2) {
        rt::show_debug_message("Script kaz_sample_create_from_pose failed: the pose ends without its model");
        return {};
    }
    const double animation = pose[pose.size() - 2], model = pose[pose.size() - 1];
    const ModelRecord* record = kaz__model_from_value(model);
    const std::size_t boneNum = record ? record->bindPose.size() : 0;
    // The size is a lower bound: a longer pose passes, and its values between the last bone and
    // the ids are dropped.
    if (!record || boneNum == 0 || pose.size() < 8 * boneNum + 2) {
        rt::show_debug_message(
            "Script kaz_sample_create_from_pose failed: the pose does not fit a model with a bind pose");
        return {animation, model};
    }
    std::vector<double> sample(pose.begin(), pose.begin() + static_cast<std::ptrdiff_t>(8 * boneNum));
    std::vector<double> world;
    kaz__skin_bones(sample, record->bindPose, static_cast<int>(boneNum), world);
    sample.push_back(animation);
    sample.push_back(model);
    return sample;
}
