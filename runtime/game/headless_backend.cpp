/*
 * Runs a game without a window: poll() answers from the input script, and end_frame() saves the
 * chosen frames and then moves a virtual clock. Time stands still within a frame and does not
 * depend on how long the work takes.
 */
#include <algorithm>
#include <cstdio>

#include "runtime/game/backend.h"
#include "runtime/gpu/context.h"

namespace rt {
namespace {

class HeadlessBackend final : public GameBackend {
  public:
    explicit HeadlessBackend(HeadlessOptions options) : options_(std::move(options)) {}

    bool open() override { return gpu_open_headless(kGameWidth, kGameHeight); }

    InputFrame poll(int frame) override {
        // quit keeps its default false, so this backend never asks the game to close.
        InputFrame input;
        for (int key = 0; key < kKeyCount; ++key) input.down[key] = options_.input.key_down(frame, key);
        input.mouseX = options_.input.mouse_x(frame);
        input.mouseY = options_.input.mouse_y(frame);
        return input;
    }

    double now_ms() const override { return clock_; }

    void end_frame(int frame, double speed, bool /*drawn*/) override {
        if (std::find(options_.shots.begin(), options_.shots.end(), frame) != options_.shots.end()) {
            gpu_save_frame_png(options_.shotDirectory + screenshot_name(frame));
        }
        // At speed 60 a frame adds about 16.67 ms; at 0 or less the clock stays put, which avoids
        // dividing by zero.
        if (speed > 0) clock_ += 1000.0 / speed;
    }

  private:
    HeadlessOptions options_;
    double clock_ = 0;
};

}  // namespace

std::string screenshot_name(int frame) {
    char name[32];
    std::snprintf(name, sizeof name, "frame_%05d.png", frame);
    return name;
}

std::unique_ptr<GameBackend> make_headless_backend(HeadlessOptions options) {
    // The path is built by plain concatenation, so the separator is added here; an empty directory
    // gives a bare file name.
    if (!options.shotDirectory.empty() && options.shotDirectory.back() != '/') options.shotDirectory += '/';
    return std::make_unique<HeadlessBackend>(std::move(options));
}

}  // namespace rt
