#pragma once
// kaz_demo's command line: its options, their checks and the usage text.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <kaz/runtime/game/input_script.h>

namespace demo {

struct CommandLine {
    bool help = false;
    bool headless = false;
    // Frames to run; without it a window runs until it is closed and a headless run 300 frames.
    std::optional<int> frames{};
    std::string data{};  // as given: relative to the folder the program was started in
    double frameMs = 1000.0 / 30;
    std::vector<int> shots{};
    std::string shotDirectory = ".";  // as given, like `data`
    rt::InputScript input{};
};

inline constexpr int kDefaultHeadlessFrames = 300;

// The arguments after the program's name. nullopt, with `error` naming the argument and what is wrong
// with it, for an unknown option, a missing or bad value, or an option the chosen mode does not take.
std::optional<CommandLine> parse_command_line(std::span<const std::string_view> args, std::string defaultData,
                                              std::string& error);

// Every option and the key names of --input.
std::string usage_text(const std::string& defaultData);

}  // namespace demo
