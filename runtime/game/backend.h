#pragma once
// Where a game runs: a window in real time, or headless on a virtual clock with scripted input.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "runtime/game/input_script.h"
#include "runtime/game/keys.h"

namespace rt {

struct InputFrame {
    std::array<bool, kKeyCount> down{};
    int mouseX = 512;
    int mouseY = 384;
    bool quit = false;  // the user closed the window
};

class GameBackend {
  public:
    virtual ~GameBackend() = default;
    // Opens the GPU context (window or headless). False when it cannot be had.
    virtual bool open() = 0;
    // The input as it stands at the start of frame `frame`.
    virtual InputFrame poll(int frame) = 0;
    // Milliseconds since the game started, the runtime's current_time.
    virtual double now_ms() const = 0;
    // Called once a frame has run (drawn is false when a room change cut it short): advances the
    // clock, or waits so frames come at most `speed` per second.
    virtual void end_frame(int frame, double speed, bool drawn) = 0;
};

// Headless: every frame advances the clock by 1000 / speed milliseconds, input comes from the script,
// and the chosen frames are saved as PNG files (directory + "frame_NNNNN.png", NNNNN the frame number
// with leading zeros) after they are drawn.
struct HeadlessOptions {
    InputScript input{};
    std::vector<int> shots{};
    std::string shotDirectory{};
};
std::unique_ptr<GameBackend> make_headless_backend(HeadlessOptions options);
// The file name a headless run gives the screenshot of a frame.
std::string screenshot_name(int frame);

// A 1024 by 768 window (SDL2) in real time, with keyboard and mouse.
std::unique_ptr<GameBackend> make_window_backend(std::string title);

}  // namespace rt
