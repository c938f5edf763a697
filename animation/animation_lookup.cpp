/*
 * Resolves a name with a linear scan of the model's animation list, so the cost grows with the
 * number of animations and nothing is kept between calls.
 */
#include "animation/animation_lookup.h"

#include "model/model_record.h"

int kaz_animation_get_index(int model, std::string_view name) {
    const ModelRecord* record = kaz_model_get(model);
    if (!record) return -1;
    for (std::size_t a = 0; a < record->animationList.size(); ++a) {
        if (record->animationList[a].name == name) return static_cast<int>(a);
    }
    return -1;
}
