// The material section: one row per material, its bytes scaled by column.
#include <kaz/model/load_sections.h>
#include <kaz/model/texture_registry.h>
#include <kaz/runtime/numeric.h>

namespace {

MaterialRow read_material(LoadContext& load, int row) {
    ModelFileReader& file = load.file;
    MaterialRow m;
    m.name = file.read_string();
    m.type = file.read(rt::buffer_u8);
    m.reflectivity = file.read(rt::buffer_u8) / 127;
    m.damping = file.read(rt::buffer_u8);
    m.celSteps = file.read(rt::buffer_u8);
    m.rimPower = file.read(rt::buffer_u8);
    m.rimFactor = file.read(rt::buffer_u8) / 127;
    // Nothing marks a row's length: the type says which groups follow, in this order.
    if (rt::equal(m.type, 2) || rt::equal(m.type, 5)) {
        m.normalMapFactor = file.read(rt::buffer_u8) / 127 - 1;
        m.minSamples = file.read(rt::buffer_u8);
        m.maxSamples = file.read(rt::buffer_u8);
        m.heightMapScale = file.read(rt::buffer_u8) / 255;
    }
    if (rt::equal(m.type, 3)) {
        m.outlineThickness = file.read(rt::buffer_u8) / 25;
        for (double& channel : m.outlineColour) channel = file.read(rt::buffer_u8) / 255;
    }
    if (rt::equal(m.type, 4) || rt::equal(m.type, 5)) {
        std::string map = file.read_string();
        if (load.compiled) map = load.compiled_name(map, row + 2 * load.submodelCount);
        m.reflectionMap = kaz_texture_get_index(map);
        m.reflectionFactor = file.read(rt::buffer_u8) / 255;
    }
    return m;
}

}  // namespace

void kaz__load_materials(LoadContext& load) {
    ModelFileReader& file = load.file;
    file.seek(load.offset(Section::materials));
    const int count = static_cast<int>(file.read(rt::buffer_u8));
    // The smallest row: a bare NUL name and the six leading bytes.
    if (!file.require(count * 7.0, std::to_string(count) + " materials")) return;
    for (int i = 0; i < count; ++i) load.model.material.push_back(read_material(load, i));
}
