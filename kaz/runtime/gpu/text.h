#pragma once
// Text in the runtime's default font: DejaVu Sans (found through fontconfig) at 12 pixels per em,
// drawn in the draw colour and alpha. (x, y) is the top-left of the first line; "\n" starts a new
// line, string_height(" ") below the previous one. Text never fails: without a font nothing is drawn
// and the sizes are 0.
#include <string_view>

namespace rt {

void draw_text(double x, double y, std::string_view text);
// Widest line, in pixels.
int string_width(std::string_view text);
// Line height times the number of lines.
int string_height(std::string_view text);

}  // namespace rt
