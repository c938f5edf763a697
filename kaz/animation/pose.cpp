/*
 * Builds a pose by wrapping the time, choosing keys and interpolating them straight into the
 * result storage. Both public overloads run the same pose_create and differ only in the
 * KazResultStorage it writes to, so lookup, layout and failure handling stay identical between
 * them.
 */
#include <kaz/animation/pose.h>

#include <kaz/animation/interpolation.h>
#include <kaz/animation/key_choice.h>
#include <kaz/animation/keyframe_values.h>
#include <kaz/animation/model_ref.h>
#include <kaz/animation/result_storage.h>
#include <kaz/runtime/report.h>

namespace {

void pose_create(int model, int animation, double interpolation, double time, KazResultStorage& storage) {
    const KazInterpolation mode = kaz__interpolation_mode(interpolation);
    const double t = kaz__wrap_time(time);

    ModelRecord* record = kaz_model_get(model);
    const AnimationEntry* entry = record ? kaz__model_animation(*record, animation) : nullptr;
    // A grid without keys is refused here because kaz__choose_keys would answer key 0 for it, and
    // there is no such key to read.
    if (!entry || entry->grid.width() == 0) {
        rt::show_debug_message(
            "Script kaz_pose_create failed: Trying to generate pose for nonexisting animation");
        if (double* out = storage.reserve(2)) {
            out[0] = animation;
            out[1] = model;
        }
        return;
    }
    const KeyframeGrid& grid = entry->grid;
    // For three bones this is 24: the animation index goes to out[24] and the model id to out[25].
    const auto values = 8 * static_cast<std::size_t>(grid.boneCount);
    double* out = storage.reserve(values + 2);
    if (!out) return;
    // A grid with keys but no bones skips this and still gets its two closing values.
    if (grid.boneCount > 0)
        kaz__interpolate_keys(grid, mode, kaz__choose_keys(grid.time, mode, t), KazCurveForm::pose, out);
    out[values] = animation;
    out[values + 1] = model;
}

}  // namespace

std::vector<double> kaz_pose_create(int model, int animation, double interpolation, double time) {
    return kaz__result_vector(
        [&](KazResultStorage& s) { pose_create(model, animation, interpolation, time, s); });
}

std::size_t kaz_pose_create(int model, int animation, double interpolation, double time,
                            std::span<double> out) {
    return kaz__result_into(out, "kaz_pose_create", [&](KazResultStorage& s) {
        pose_create(model, animation, interpolation, time, s);
    });
}
