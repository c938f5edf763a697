#pragma once
// Material rows and submodel records of the demo models.
#include <string>

#include "tools/kaz_content/geometry.h"
#include "tools/model_writer/model_file_writer.h"

namespace kaz_content {

// A material of the given type; the byte fields are the file's (reflectivity and rim factor are
// byte / 127, so 127 is 1.0).
kaz_writer::FileMaterial material(std::string name, int type, int reflectivity = 0, int damping = 0,
                                  int rimPower = 0, int rimFactor = 0, int celSteps = 0);

// A submodel drawn with `material` (of type `type`), its texture and normal map given by name.
kaz_writer::FileSubmodel submodel(const Mesh& mesh, const kaz_writer::FileMaterial& material,
                                  std::string texture, std::string normalMap = "NomDefault");

}  // namespace kaz_content
