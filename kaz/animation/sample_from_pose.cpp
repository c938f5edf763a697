/*
 * Turns a pose into skinning values by running the shared bone walk with the bind pose of the
 * model that the pose's last value names. The animation and model values are passed on as the
 * doubles they came as.
 */
#include <kaz/animation/sample_from_pose.h>

#include <kaz/animation/model_ref.h>
#include <kaz/animation/result_storage.h>
#include <kaz/animation/skinning.h>
#include <kaz/runtime/report.h>

namespace {

void sample_from_pose(kaz::Reals pose, KazResultStorage& storage) {
    // With fewer than two values not even an error sample can be formed, so nothing is reserved.
    if (pose.size() < 2) {
        rt::show_debug_message("Script kaz_sample_create_from_pose failed: the pose ends without its model");
        return;
    }
    const double animation = pose[pose.size() - 2], model = pose[pose.size() - 1];
    const ModelRecord* record = kaz__model_from_value(model);
    const std::size_t boneNum = record ? record->bindPose.size() : 0;
    // A model of 2 bones needs 8 * 2 + 2 = 18 values. A longer pose passes, and what lies between
    // the bones and the last two values is ignored.
    if (!record || boneNum == 0 || pose.size() < 8 * boneNum + 2) {
        rt::show_debug_message(
            "Script kaz_sample_create_from_pose failed: the pose does not fit a model with a bind pose");
        if (double* out = storage.reserve(2)) {
            out[0] = animation;
            out[1] = model;
        }
        return;
    }
    double* out = storage.reserve(8 * boneNum + 2);
    if (!out) return;
    kaz__skin_bones(pose.data(), out, record->bindPose, boneNum);
    out[8 * boneNum] = animation;
    out[8 * boneNum + 1] = model;
}

}  // namespace

std::vector<double> kaz_sample_create_from_pose(kaz::Reals pose) {
    return kaz__result_vector([&](KazResultStorage& s) { sample_from_pose(pose, s); });
}

std::size_t kaz_sample_create_from_pose(kaz::Reals pose, std::span<double> out) {
    return kaz__result_into(out, "kaz_sample_create_from_pose",
                            [&](KazResultStorage& s) { sample_from_pose(pose, s); });
}
