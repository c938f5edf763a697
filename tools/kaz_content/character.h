#pragma once
// Orlaine, the character of demos 5 and 6.
#include <string>

#include "tools/kaz_content/content.h"
#include "tools/model_writer/model_file_writer.h"

namespace kaz_content {

// The character scaled by `scale` (1: about 17 units tall, feet at the origin, facing +x). Bone 14 is
// the head; animations 0 to 6 are "Idle", "Run", "Fall", "Land", "Jump1", "Jump2", "Jump3". Its cloth
// texture is embedded as `clothTexture`: each file of it needs a name of its own, since the registry
// keys textures by name and keeps a released one's name.
kaz_writer::ModelFile character_model(double scale, const std::string& clothTexture);

}  // namespace kaz_content
