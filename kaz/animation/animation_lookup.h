#pragma once
// Finding an animation in a model's animation list.
#include <string_view>

// The index of the model's first animation whose name equals `name` exactly (case matters), or -1
// when none does or the model id names nothing.
int kaz_animation_get_index(int model, std::string_view name);

// The same search for a number. The list holds three slots an animation (name, keyframe grid, baked
// samples); a number never equals a name, and the first slot equal to it (within 1e-10) at position
// p gives p / 3. The toolkit holds keyframe grids as data, not as numbered handles, so a number can
// only meet the 0 that stands in the third slot for an animation never baked (a bake with a negative
// frame count leaves the undefined value there instead, which no number meets): a number within 1e-10
// of 0 gives a + 2/3 for the first such animation a. Any other number, a model whose animations are all baked
// or none, or a model id that names nothing gives -1.
double kaz_animation_get_index(int model, double number);
