#include <kaz/animation/animation_linearize.h>

#include <cmath>
#include <vector>

#include <kaz/animation/model_ref.h>
#include <kaz/animation/sample_create.h>
#include <kaz/runtime/numeric.h>
#include <kaz/runtime/report.h>

double kaz_animation_linearize(int model, int animation, double interpolation, double frames) {
    ModelRecord* record = kaz_model_get(model);
    if (!record || !kaz__model_animation(*record, animation)) {
        rt::show_debug_message("Script kaz_animation_linearize failed: Trying to bake nonexisting animation");
        return 0;
    }
    if (rt::greater(frames, kKazMaxBakeFrames)) {
        rt::show_debug_message("Script kaz_animation_linearize failed: Too many frames: " +
                               rt::string(frames));
        return 0;
    }
    // The sampler blends two neighbours, so fewer than one interval bakes one.
    if (!rt::less(frames, 0) && rt::less(frames, 1)) frames = 1;

    std::vector<std::vector<double>> baked;
    if (!std::isnan(frames) && !rt::less(frames, 0)) baked.reserve(static_cast<std::size_t>(frames) + 1);
    for (double i = 0; i - frames <= rt::kEpsilon; i += 1) {
        baked.push_back(kaz_sample_create(model, animation, interpolation, i / frames));
    }
    // Looked up again: sampling does not change the list, but the record is only borrowed.
    AnimationEntry& entry = *kaz__model_animation(*kaz_model_get(model), animation);
    entry.linearizedUndefined = baked.empty();
    entry.linearizedSamples = std::move(baked);
    return 0;
}
