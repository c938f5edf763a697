/*
 * Edits the flat light list, eight values to a light. Each addition first trims the list to whole
 * entries through append_start, so a new light's id is a multiple of 8, and kaz_light_set_pos
 * checks ids by that rule.
 */
#include <kaz/model/light.h>

#include <cstddef>

#include <kaz/model/globals.h>
#include <kaz/model/model_record.h>

namespace {

constexpr std::size_t kLightValues = 8;

double element(kaz::Reals values, std::size_t i) {
    return i < values.size() ? values[i] : 0.0;
}

// Drops whatever lies past the last whole entry (the 0 of the empty list) and returns where the next
// light goes.
int append_start() {
    // The size is rounded down to a multiple of 8: the empty list [0] gives 0, two lights give 16.
    const std::size_t start = KAZ_lights.size() / kLightValues * kLightValues;
    KAZ_lights.resize(start);
    return static_cast<int>(start);
}

int append(kaz::Reals xyz, double w, kaz::Reals rgb, double intensity) {
    const int start = append_start();
    KAZ_lights.insert(KAZ_lights.end(), {element(xyz, 0), element(xyz, 1), element(xyz, 2), w,
                                         element(rgb, 0), element(rgb, 1), element(rgb, 2), intensity});
    return start;
}

}  // namespace

void kaz_light_clear() {
    KAZ_lights.assign(1, 0.0);
}

int kaz_light_add_point(kaz::Reals position, double range, kaz::Reals colour, double intensity) {
    return append(position, range, colour, intensity);
}

int kaz_light_add_direction(kaz::Reals direction, kaz::Reals colour, double intensity) {
    return append(direction, 0.0, colour, intensity);
}

void kaz_light_add_lights_from_model(int model) {
    const ModelRecord* record = kaz_model_get(model);
    if (record == nullptr || !record->loaded) return;
    for (const int position : record->lightIndexList) {
        // Positions count four per node, so position 8 means node 2. A negative position is
        // rejected before the node number is used.
        const std::size_t node = static_cast<std::size_t>(position / 4);
        if (position < 0 || node >= record->nodeList.size()) continue;
        const kaz::RealArray& light = record->nodeList[node].light;
        if (light.size() < kLightValues) continue;
        // Trimmed only once a light is certain to follow, so a model without lights leaves the
        // empty list as [0].
        append_start();
        KAZ_lights.insert(KAZ_lights.end(), light.begin(), light.begin() + kLightValues);
    }
    KAZ_ambientColor.assign(record->amCol.begin(), record->amCol.end());
}

void kaz_light_set_pos(int light, kaz::Reals position) {
    const std::size_t id = static_cast<std::size_t>(light);
    // With two lights (16 values), id 8 passes, 12 is no multiple of 8, and 16 would end past the
    // list.
    if (light < 0 || id % kLightValues != 0 || id + kLightValues > KAZ_lights.size()) return;
    for (std::size_t i = 0; i < 3; ++i) KAZ_lights[id + i] = element(position, i);
}
