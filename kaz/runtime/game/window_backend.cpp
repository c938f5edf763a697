/*
 * Runs the game in an SDL window, with real input and real time. Each poll drains the waiting
 * events into the kept key and mouse state, and end_frame then sleeps until the frame's deadline.
 * Opening must come first, since it sets the start from which both the clock and the deadlines are
 * measured.
 */
#include <SDL.h>

#include <algorithm>

#include <kaz/runtime/game/backend.h>
#include <kaz/runtime/game/key_events.h>
#include <kaz/runtime/gpu/context.h>

namespace rt {
namespace {

int key_from_sdl(SDL_Keycode sym) {
    if (sym >= SDLK_0 && sym <= SDLK_9) return static_cast<int>(sym);
    // SDL's letter codes are lower case: h is 104, less 97 plus 65 gives 72, the same as ord('H').
    if (sym >= SDLK_a && sym <= SDLK_z) return static_cast<int>(sym - SDLK_a + 'A');
    switch (sym) {
        case SDLK_ESCAPE:
            return vk_escape;
        case SDLK_SPACE:
            return vk_space;
        case SDLK_RETURN:
            return vk_enter;
        case SDLK_BACKSPACE:
            return vk_backspace;
        case SDLK_LEFT:
            return vk_left;
        case SDLK_RIGHT:
            return vk_right;
        case SDLK_UP:
            return vk_up;
        case SDLK_DOWN:
            return vk_down;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return vk_shift;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return vk_control;
        default:
            // KeyEvents ignores codes out of range, so unmapped keys vanish there.
            return -1;
    }
}

class WindowBackend final : public GameBackend {
  public:
    WindowBackend(std::string title, std::vector<int> shots, std::string shotDirectory)
        : title_(std::move(title)), shots_(std::move(shots)), shotDirectory_(std::move(shotDirectory)) {}

    bool open() override {
        if (!gpu_open_window(kGameWidth, kGameHeight, title_)) return false;
        start_ = SDL_GetTicks64();
        next_ = 0;
        return true;
    }

    InputFrame poll(int /*frame*/) override {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) state_.quit = true;
            if (event.type == SDL_KEYDOWN) keys_.key_down(key_from_sdl(event.key.keysym.sym));
            if (event.type == SDL_KEYUP) keys_.key_up(key_from_sdl(event.key.keysym.sym));
            if (event.type == SDL_MOUSEMOTION) {
                state_.mouseX = event.motion.x;
                state_.mouseY = event.motion.y;
            }
        }
        keys_.end_frame(state_);
        // The state outlives the call: without motion the mouse keeps its last position, and quit
        // stays set once seen.
        return state_;
    }

    double now_ms() const override { return static_cast<double>(SDL_GetTicks64() - start_); }

    void end_frame(int frame, double speed, bool /*drawn*/) override {
        save_screenshot_if_chosen(shots_, shotDirectory_, frame);
        if (speed <= 0) return;
        // Deadlines add up on the now_ms clock instead of restarting from each frame's end, so
        // small delays do not accumulate. At speed 50 a frame due at 40 that ends at 55 leaves the
        // next due at 60; ending at 150 moves the schedule to 150.
        next_ += 1000.0 / speed;
        const double now = now_ms();
        // A late frame does not make the following ones hurry to catch up.
        if (now > next_ + 100) next_ = now;
        while (now_ms() + 1 < next_) SDL_Delay(1);
    }

  private:
    std::string title_;
    std::vector<int> shots_;
    std::string shotDirectory_;
    KeyEvents keys_{};
    InputFrame state_{};
    Uint64 start_ = 0;
    double next_ = 0;
};

}  // namespace

std::unique_ptr<GameBackend> make_window_backend(std::string title, std::vector<int> shots,
                                                 std::string shotDirectory) {
    return std::make_unique<WindowBackend>(std::move(title), std::move(shots), std::move(shotDirectory));
}

}  // namespace rt
