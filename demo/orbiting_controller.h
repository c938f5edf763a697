#pragma once
// The room controller of demos 1 to 5: each Step turns the eye about the vertical axis (or keeps it
// fixed) and sets view 0's view matrix; the Draw GUI pass writes the frame rate and the demo's two
// help texts. Each demo adds its own Create, Draw and Room End.
#include <array>
#include <string_view>

#include <kaz/runtime/game/instance.h>
#include <kaz/runtime/matrices.h>

namespace demo {

struct OrbitSettings {
    std::array<double, 3> eyeStart;
    std::array<double, 3> target;
    // The eye turns by current_time / 1000 radians; otherwise it stays at eyeStart.
    bool turns;
    std::string_view helpLine;
    std::string_view demoText;
};

class OrbitingController : public rt::Instance {
  public:
    void step() override;
    void draw_gui() override;

    // The view matrix built in the last Step.
    rt::Matrix viewMat{};

  protected:
    explicit OrbitingController(const OrbitSettings& settings) : settings_(settings) {}

  private:
    OrbitSettings settings_;
};

}  // namespace demo
