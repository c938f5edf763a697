#pragma once
// What the demo room controllers share: their render state, view 0's camera, the orbiting eye and the
// help text pass.
#include <initializer_list>
#include <string>
#include <string_view>

#include <kaz/math/real_array.h>
#include <kaz/runtime/matrices.h>

namespace demo {

// Depth writing and testing on, texture coordinates repeat.
void set_render_state();
// Views on, view 0 visible with a new camera and the demos' perspective projection (70 degrees given
// as -70, the window's aspect negated, near 1, far 32000). The camera made by the previous call is
// destroyed, so switching rooms does not pile up cameras.
void set_view_camera();
// The light array cleared, then one white directional light of intensity 1 shining along d / |d|.
void set_directional_light(kaz::Reals d);
// The eye P turned about the z axis by theta looks at the target with +z up: that view matrix is set
// on view 0's camera and returned.
rt::Matrix orbit_view(kaz::Reals eyeStart, double theta, kaz::Reals target);
// The Draw GUI pass: depth and culling off, the lines at x 10 and y 0, 20, 40, ..., then depth writing
// and testing on and counter-clockwise faces culled.
void draw_help_texts(std::initializer_list<std::string_view> texts);
// "FPS: " and the runtime's frame rate.
std::string fps_text();

}  // namespace demo
