/*
 * Resolves ids and indices to pointers into the model records, with nullptr for what does not
 * resolve.
 */
#include <kaz/animation/model_ref.h>

#include <cmath>
#include <limits>

ModelRecord* kaz__model_from_value(double id) {
    // NaN must stop here, since it would pass both range comparisons below.
    if (!std::isfinite(id)) return nullptr;
    const double rounded = std::nearbyint(id);
    // Tested before the cast, which is undefined outside int's range.
    if (rounded < std::numeric_limits<int>::min() || rounded > std::numeric_limits<int>::max())
        return nullptr;
    return kaz_model_get(static_cast<int>(rounded));
}

AnimationEntry* kaz__model_animation(ModelRecord& model, int animation) {
    if (animation < 0 || static_cast<std::size_t>(animation) >= model.animationList.size()) return nullptr;
    return &model.animationList[static_cast<std::size_t>(animation)];
}
