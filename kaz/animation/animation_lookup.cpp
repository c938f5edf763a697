/*
 * Both searches walk the model's animation list from the front and return at the first match, so
 * an earlier entry hides a later duplicate.
 */
#include <kaz/animation/animation_lookup.h>

#include <kaz/model/model_record.h>
#include <kaz/runtime/numeric.h>

int kaz_animation_get_index(int model, std::string_view name) {
    const ModelRecord* record = kaz_model_get(model);
    if (!record) return -1;
    for (std::size_t a = 0; a < record->animationList.size(); ++a) {
        if (record->animationList[a].name == name) return static_cast<int>(a);
    }
    return -1;
}

double kaz_animation_get_index(int model, double number) {
    const ModelRecord* record = kaz_model_get(model);
    if (!record || !rt::equal(number, 0)) return -1;
    for (std::size_t a = 0; a < record->animationList.size(); ++a) {
        const AnimationEntry& entry = record->animationList[a];
        if (entry.linearizedSamples.empty() && !entry.linearizedUndefined) {
            // Third of the three slots of animation a: for a = 1 this is 5, and 5 / 3 is about
            // 1.667, not a whole index.
            const double unbakedSlot = static_cast<double>(3 * a + 2);
            return unbakedSlot / 3;
        }
    }
    return -1;
}
