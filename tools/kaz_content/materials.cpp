/*
 * Fills the material and submodel records handed to the model writer. A submodel keeps only its
 * material's name, while that material's type picks the vertex encoding, so both must come from
 * the same record.
 */
#include "tools/kaz_content/materials.h"

namespace kaz_content {

kaz_writer::FileMaterial material(std::string name, int type, int reflectivity, int damping, int rimPower,
                                  int rimFactor, int celSteps) {
    kaz_writer::FileMaterial m;
    m.name = std::move(name);
    m.type = type;
    // Each cast keeps the low eight bits: 255 survives, 256 would become 0.
    m.reflectivity = static_cast<std::uint8_t>(reflectivity);
    m.damping = static_cast<std::uint8_t>(damping);
    m.rimPower = static_cast<std::uint8_t>(rimPower);
    m.rimFactor = static_cast<std::uint8_t>(rimFactor);
    m.celSteps = static_cast<std::uint8_t>(celSteps);
    return m;
}

kaz_writer::FileSubmodel submodel(const Mesh& mesh, const kaz_writer::FileMaterial& material,
                                  std::string texture, std::string normalMap) {
    kaz_writer::FileSubmodel s;
    s.vertices = encode(mesh, material.type);
    s.material = material.name;
    s.texture = std::move(texture);
    s.normalMap = std::move(normalMap);
    return s;
}

}  // namespace kaz_content
