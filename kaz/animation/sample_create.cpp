/*
 * Produces the skinning values of an animation at one time. The wrapped time goes either to a
 * blend of two stored samples or to key interpolation followed by the bone walk, and both write
 * straight into the storage handed in by the two public forms. When there is nothing to
 * interpolate, the result is a two-value error sample.
 */
#include <kaz/animation/sample_create.h>

#include <algorithm>
#include <cmath>

#include <kaz/animation/interpolation.h>
#include <kaz/animation/key_choice.h>
#include <kaz/animation/keyframe_values.h>
#include <kaz/animation/model_ref.h>
#include <kaz/animation/result_storage.h>
#include <kaz/animation/sample_blend.h>
#include <kaz/animation/skinning.h>
#include <kaz/runtime/numeric.h>
#include <kaz/runtime/report.h>

namespace {

void baked_sample(const std::vector<std::vector<double>>& baked, double t, KazResultStorage& storage) {
    // A single sample has no neighbour, so baked[i + 1] below would be out of range.
    if (baked.size() == 1) {
        const std::vector<double>& only = baked.front();
        if (only.empty()) return;
        if (double* out = storage.reserve(only.size())) std::copy(only.begin(), only.end(), out);
        return;
    }
    // m counts the intervals between samples. With 5 samples m is 4, and t = 0.6 gives u = 2.4,
    // which blends samples 2 and 3 by 0.4. The cap keeps i + 1 within the list: t = 1 gives u =
    // 3.99996 and so i = 3.
    const auto m = static_cast<double>(baked.size() - 1);
    // A time just below 0 (within the wrap's tolerance) would pick a sample before the first.
    const double u = std::max(std::min(t, 0.99999), 0.0) * m;
    const double f = std::floor(u);
    const auto i = static_cast<std::size_t>(f);
    kaz__sample_blend(baked[i], baked[i + 1], rt::frac(u), storage);
}

void sample(int model, int animation, double interpolation, double t, KazResultStorage& storage) {
    t = kaz__wrap_time(t);

    ModelRecord* record = kaz_model_get(model);
    const AnimationEntry* entry = record ? kaz__model_animation(*record, animation) : nullptr;
    if (entry && !entry->linearizedSamples.empty()) return baked_sample(entry->linearizedSamples, t, storage);

    // A null record also leaves entry null, so the first test keeps the later ones from
    // dereferencing it. The bind pose may have more bones than the keys but not fewer, since the
    // walk reads one bind value per grid bone.
    if (!entry || record->bindPose.empty() || entry->grid.width() == 0 ||
        record->bindPose.size() < static_cast<std::size_t>(entry->grid.boneCount)) {
        rt::show_debug_message(
            "Script kaz_sample_create failed: Trying to generate sample for nonexisting animation");
        if (double* out = storage.reserve(2)) {
            out[0] = animation;
            out[1] = model;
        }
        return;
    }

    const KazInterpolation mode = kaz__interpolation_mode(interpolation);
    const KeyframeGrid& grid = entry->grid;
    const auto bones = static_cast<std::size_t>(grid.boneCount);
    double* out = storage.reserve(8 * bones + 2);
    if (!out) return;
    kaz__interpolate_keys(grid, mode, kaz__choose_keys(grid.time, mode, t), KazCurveForm::sample, out);
    // The walk reads the interpolated local values from out and overwrites them there, so
    // interpolation must be complete first.
    kaz__skin_bones(out, out, record->bindPose, bones);
    out[8 * bones] = animation;
    out[8 * bones + 1] = model;
}

}  // namespace

std::vector<double> kaz_sample_create(int model, int animation, double interpolation, double t) {
    return kaz__result_vector([&](KazResultStorage& s) { sample(model, animation, interpolation, t, s); });
}

std::size_t kaz_sample_create(int model, int animation, double interpolation, double t,
                              std::span<double> out) {
    return kaz__result_into(out, "kaz_sample_create",
                            [&](KazResultStorage& s) { sample(model, animation, interpolation, t, s); });
}
