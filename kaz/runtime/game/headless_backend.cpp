/*
 * Runs frames without a window, taking keys and mouse from the input script in the options and
 * time from a counter that moves only as frames end.
 */
#include <kaz/runtime/game/backend.h>
#include <kaz/runtime/gpu/context.h>

namespace rt {
namespace {

class HeadlessBackend final : public GameBackend {
  public:
    explicit HeadlessBackend(HeadlessOptions options) : options_(std::move(options)) {}

    bool open() override { return gpu_open_headless(kGameWidth, kGameHeight); }

    InputFrame poll(int frame) override {
        InputFrame input;
        for (int key = 0; key < kKeyCount; ++key) {
            input.down[key] = options_.input.key_down(frame, key);
            // A press is down now but not one frame earlier, so entries 3:h and 4:h together give
            // one press, in frame 3.
            input.pressed[key] = input.down[key] && !options_.input.key_down(frame - 1, key);
        }
        input.mouseX = options_.input.mouse_x(frame);
        input.mouseY = options_.input.mouse_y(frame);
        return input;
    }

    double now_ms() const override { return clock_; }

    void end_frame(int frame, double speed, bool /*drawn*/) override {
        save_screenshot_if_chosen(options_.shots, options_.shotDirectory, frame);
        if (options_.frameMs > 0) {
            clock_ += options_.frameMs;
        } else if (speed > 0) {
            // At speed 30 a frame adds about 33.3 ms; with neither value positive the clock stands
            // still.
            clock_ += 1000.0 / speed;
        }
    }

  private:
    HeadlessOptions options_;
    double clock_ = 0;
};

}  // namespace

std::unique_ptr<GameBackend> make_headless_backend(HeadlessOptions options) {
    return std::make_unique<HeadlessBackend>(std::move(options));
}

}  // namespace rt
