#pragma once
// A small 3-D test scene: a checkered floor, a lit cube of six colours, and a caption, seen through a
// camera the way the game sets one up.

namespace kaz_scene {

// Draws one frame into the application surface. False when something could not be made.
bool draw_test_scene();

}  // namespace kaz_scene
