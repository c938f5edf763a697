/*
 * Produces skinning values for one moment of an animation, by one of two roads. A baked animation
 * blends its two nearest baked samples and touches neither keyframes nor bind pose. Otherwise the
 * keys are chosen and interpolated, then the bone walk turns the local values into skinning values
 * in place, and the animation and model ids close the sample.
 */
#include "animation/sample_create.h"

#include <algorithm>
#include <cmath>

#include "animation/interpolation.h"
#include "animation/key_choice.h"
#include "animation/keyframe_values.h"
#include "animation/model_ref.h"
#include "animation/sample_blend.h"
#include "animation/skinning.h"
#include "runtime/numeric.h"
#include "runtime/report.h"

namespace {

std::vector<double> baked_sample(const std::vector<std::vector<double>>& baked, double t) {
    // A single sample has no neighbour, and baked[i + 1] below would lie past the end.
    if (baked.size() == 1) return baked.front();
    const auto m = static_cast<double>(baked.size() - 1);
    // A time just below 0 (within the wrap's tolerance) would pick a sample before the first.
    const double u = std::max(std::min(t, 0.99999), 0.0) * m;
    // With 61 samples m is 60: t = 0.51 gives u = 30.6, which blends samples 30 and 31 by 0.6. At
    // t = 1 the cap gives u = 59.9994, so i + 1 stays at 60, the last index.
    const double f = std::floor(u);
    const auto i = static_cast<std::size_t>(f);
    return kaz_sample_blend(baked[i], baked[i + 1], rt::frac(u));
}

}  // namespace

std::vector<double> kaz_sample_create(int model, int animation, double interpolation, double t) {
    const KazInterpolation mode = kaz__interpolation_mode(interpolation);
    t = kaz__wrap_time(t);
    const std::vector<double> errorSample{static_cast<double>(animation), static_cast<double>(model)};

    ModelRecord* record = kaz_model_get(model);
    const AnimationEntry* entry = record ? kaz__model_animation(*record, animation) : nullptr;
    // The interpolation mode has no effect on this road.
    if (entry && !entry->linearizedSamples.empty()) return baked_sample(entry->linearizedSamples, t);

    if (!entry || record->bindPose.empty() || entry->grid.width() == 0 ||
        record->bindPose.size() < static_cast<std::size_t>(entry->grid.boneCount)) {
        rt::show_debug_message(
            "Script kaz_sample_create failed: Trying to generate sample for nonexisting animation");
        return errorSample;
    }

    const KeyframeGrid& grid = entry->grid;
    const auto values = 8 * static_cast<std::size_t>(grid.boneCount);
    std::vector<double> sample(values + 2);
    const KazKeyChoice keys = kaz__choose_keys(grid.time, mode, t);
    kaz__interpolate_keys(grid, mode, keys, KazCurveForm::sample, sample);
    std::vector<double> world;
    // The span stops before the two id slots, so the walk sees bone values only.
    kaz__skin_bones(std::span<double>(sample.data(), values), record->bindPose, grid.boneCount, world);
    sample[values] = errorSample[0];
    sample[values + 1] = errorSample[1];
    return sample;
}
