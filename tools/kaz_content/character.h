#pragma once
// Orlaine, the character of demos 5 and 6.
#include "tools/kaz_content/content.h"
#include "tools/model_writer/model_file_writer.h"

namespace kaz_content {

// The character scaled by `scale` (1: about 17 units tall, feet at the origin, facing +x). Bone 14 is
// the head; animations 0 to 6 are "Idle", "Run", "Fall", "Land", "Jump1", "Jump2", "Jump3".
kaz_writer::ModelFile character_model(double scale);

}  // namespace kaz_content
