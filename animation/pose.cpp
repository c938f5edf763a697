/*
 * Builds a pose: the bones' interpolated local values, followed by the animation and model ids.
 * The time is wrapped first, then keys are chosen and blended with the pose's own curve; no bind
 * pose is applied at this stage. kaz_sample_create_from_pose later finds the model through the
 * last value and does the skinning.
 */
#include "animation/pose.h"

#include <string>

#include "animation/interpolation.h"
#include "animation/key_choice.h"
#include "animation/keyframe_values.h"
#include "animation/model_ref.h"
#include "runtime/report.h"

std::vector<double> kaz_pose_create(int model, int animation, double interpolation, double time) {
    const KazInterpolation mode = kaz__interpolation_mode(interpolation);
    const double t = kaz__wrap_time(time);
    const double trailing[2] = {static_cast<double>(animation), static_cast<double>(model)};

    ModelRecord* record = kaz_model_get(model);
    const AnimationEntry* entry = record ? kaz__model_animation(*record, animation) : nullptr;
    if (!entry || entry->grid.width() == 0) {
        rt::show_debug_message(
            "Script kaz_pose_create failed: Trying to generate pose for nonexisting animation");
        // Only the two ids come back on failure, the same size as a pose from a grid without
        // bones.
        return {trailing[0], trailing[1]};
    }
    const KeyframeGrid& grid = entry->grid;
    const auto values = 8 * static_cast<std::size_t>(grid.boneCount);
    std::vector<double> pose(values + 2);
    if (grid.boneCount > 0) {
        const KazKeyChoice keys = kaz__choose_keys(grid.time, mode, t);
        kaz__interpolate_keys(grid, mode, keys, KazCurveForm::pose, pose);
    }
    pose[values] = trailing[0];
    pose[values + 1] = trailing[1];
    return pose;
}
