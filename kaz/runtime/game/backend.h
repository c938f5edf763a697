#pragma once
// Where a game runs: a window in real time, or headless on a virtual clock with scripted input.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include <kaz/runtime/game/input_script.h>
#include <kaz/runtime/game/keys.h>

namespace rt {

struct InputFrame {
    std::array<bool, kKeyCount> down{};
    // The keys that went down since the last frame, a tap that went down and up in between included.
    std::array<bool, kKeyCount> pressed{};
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

// Headless: every frame advances the clock by frameMs milliseconds (1000 / speed when it is 0), input
// comes from the script, and the chosen frames are saved as PNG files after they are drawn.
struct HeadlessOptions {
    InputScript input{};
    std::vector<int> shots{};
    std::string shotDirectory{};
    double frameMs = 0;
};
std::unique_ptr<GameBackend> make_headless_backend(HeadlessOptions options);

// A 1024 by 768 window (SDL2) in real time, with keyboard and mouse; the chosen frames are saved as
// PNG files after they are drawn. It does not open where SDL finds no display to show it on.
std::unique_ptr<GameBackend> make_window_backend(std::string title, std::vector<int> shots = {},
                                                 std::string shotDirectory = {});

// The file name of the screenshot of a frame: "frame_NNNNN.png", NNNNN the frame number with leading
// zeros.
std::string screenshot_name(int frame);
// Saves the frame drawn last as directory + screenshot_name(frame) when `shots` holds the frame; the
// directory gets a "/" when it lacks one. A file that cannot be written is reported.
void save_screenshot_if_chosen(const std::vector<int>& shots, const std::string& directory, int frame);

}  // namespace rt
