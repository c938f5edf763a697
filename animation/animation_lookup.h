#pragma once
// Finding an animation by name.
#include <string_view>

// The index of the model's first animation whose name equals `name` exactly (case matters), or -1
// when none does or the model id names nothing.
int kaz_animation_get_index(int model, std::string_view name);
