/*
 * Takes the eye's angle from the clock, not from a per-step increment, so the turning speed does
 * not depend on frame rate.
 */
#include "demo/orbiting_controller.h"

#include <kaz/runtime/game/game.h>
#include "demo/controller_common.h"

namespace demo {

void OrbitingController::step() {
    const double theta = settings_.turns ? rt::current_time() / 1000 : 0;
    viewMat = orbit_view(settings_.eyeStart, theta, settings_.target);
}

void OrbitingController::draw_gui() {
    draw_help_texts({fps_text(), settings_.helpLine, settings_.demoText});
}

}  // namespace demo
