/*
 * Turns the demo's arguments into a CommandLine, or into nullopt and an error message. One pass
 * reads the options and checks each value by itself; rules that involve several options wait until
 * the pass is over, so the order of options does not matter to them. The help text takes the
 * default frame count and the key names from the program's own values rather than repeating them.
 */
#include "demo/command_line.h"

#include <charconv>
#include <cmath>

namespace demo {
namespace {

// The whole text must be one non-negative int: "12" passes, while "", "12x", "+5", "-1" and
// numbers too large for int give nullopt.
std::optional<int> whole_number(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < 0)
        return std::nullopt;
    return value;
}

// The whole text must be a number, so "1e3" passes and "5ms" does not. The finite check is needed
// because std::from_chars also reads "inf" and "nan".
std::optional<double> positive_number(std::string_view text) {
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value) ||
        !(value > 0))
        return std::nullopt;
    return value;
}

// Keeps the order and any duplicates. One bad entry rejects the whole list, and an empty entry is
// bad, so "8,48" gives two frames but "8," and "" give nullopt.
std::optional<std::vector<int>> frame_list(std::string_view text) {
    std::vector<int> frames;
    while (true) {
        const std::size_t comma = text.find(',');
        // For the last entry comma is npos, and substr then takes all the remaining text.
        const auto frame = whole_number(text.substr(0, comma));
        if (!frame) return std::nullopt;
        frames.push_back(*frame);
        if (comma == std::string_view::npos) return frames;
        text.remove_prefix(comma + 1);
    }
}

std::string key_names() {
    std::string names;
    for (const auto& key : rt::InputScript::named_keys())
        names += (names.empty() ? "" : ", ") + std::string(key.name);
    return names;
}

}  // namespace

// Writes error only on failure. When an option is repeated the last value wins, except for --shot,
// whose lists are joined.
std::optional<CommandLine> parse_command_line(std::span<const std::string_view> args, std::string defaultData,
                                              std::string& error) {
    CommandLine line;
    line.data = std::move(defaultData);
    // These remember that an option was given, so that a window run can refuse it even if its
    // value equals the default.
    bool frameMsGiven = false, inputGiven = false;
    auto fail = [&](std::string why) -> std::optional<CommandLine> {
        error = std::move(why);
        return std::nullopt;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view option = args[i];
        if (option == "-h" || option == "--help") {
            line.help = true;
            // Returns at once: later arguments are not looked at and the closing checks are
            // skipped, though a bad argument before this one has already failed.
            return line;
        }
        if (option == "--headless") {
            line.headless = true;
            continue;
        }
        // Settled before a value is fetched, so an unknown option at the end is reported as
        // unknown and not as lacking a value.
        const bool takesValue = option == "--frames" || option == "--data" || option == "--frame-ms" ||
                                option == "--shot" || option == "--screenshot-dir" || option == "--input";
        if (!takesValue) return fail("unknown option \"" + std::string(option) + "\"");
        if (i + 1 == args.size()) return fail(std::string(option) + " needs a value");
        // Takes the next argument whatever it looks like: "--data --headless" names a folder
        // "--headless" and does not turn headless on.
        const std::string_view value = args[++i];
        const std::string quoted = "\"" + std::string(value) + "\"";
        if (option == "--frames") {
            line.frames = whole_number(value);
            if (!line.frames) return fail("--frames needs a whole number of frames, not " + quoted);
        } else if (option == "--data") {
            if (value.empty()) return fail("--data needs a folder");
            line.data = value;
        } else if (option == "--frame-ms") {
            const auto ms = positive_number(value);
            if (!ms) return fail("--frame-ms needs a number of milliseconds above 0, not " + quoted);
            line.frameMs = *ms;
            frameMsGiven = true;
        } else if (option == "--shot") {
            const auto shots = frame_list(value);
            if (!shots) return fail("--shot needs frame numbers separated by commas, not " + quoted);
            // Appends, so "--shot 8 --shot 48" saves both frames.
            line.shots.insert(line.shots.end(), shots->begin(), shots->end());
        } else if (option == "--screenshot-dir") {
            if (value.empty()) return fail("--screenshot-dir needs a folder");
            line.shotDirectory = value;
        } else {
            std::string why;
            auto script = rt::InputScript::parse(value, &why);
            if (!script) return fail("--input: " + why);
            line.input = std::move(*script);
            inputGiven = true;
        }
    }
    if (!line.headless && inputGiven) return fail("--input needs --headless (the window reads the keyboard)");
    if (!line.headless && frameMsGiven)
        return fail("--frame-ms needs --headless (the window runs in real time)");
    // Has to come before the shot check, which needs the frame count of a headless run. A window
    // without --frames has no count, and there any shot number is accepted.
    if (line.headless && !line.frames) line.frames = kDefaultHeadlessFrames;
    for (int shot : line.shots) {
        // Frames count from 0, so with 130 frames shot 129 is the last one accepted and 130 fails.
        if (line.frames && shot >= *line.frames)
            return fail("--shot " + std::to_string(shot) +
                        " is never drawn: " + std::to_string(*line.frames) + " frames run, 0 to " +
                        std::to_string(*line.frames - 1));
    }
    return line;
}

// The text shows defaultData as the --data default, so callers should pass the same folder they
// give to the parser.
std::string usage_text(const std::string& defaultData) {
    return "usage: kaz_demo [OPTION]...\n"
           "Plays the demonstration game in a 1024x768 window, or headless: offscreen, on a virtual clock,\n"
           "with scripted input. Keys 1 to 6 switch between the demos and Escape quits.\n"
           "\n"
           "  --data DIR            the folder of the demo's model files (default " +
           defaultData +
           ")\n"
           "  --frames N            stop after N frames (a window runs until it is closed, a headless run " +
           std::to_string(kDefaultHeadlessFrames) +
           ")\n"
           "  --shot F,F,...        save frames F (counted from 0) as PNG files named frame_NNNNN.png\n"
           "  --screenshot-dir DIR  the folder of those files (default: the current folder)\n"
           "  --headless            run without a window\n"
           "  --frame-ms MS         headless: virtual milliseconds a frame takes (default 33.333: 30 a "
           "second)\n"
           "  --input SCRIPT        headless: keys and mouse by frame, entries separated by commas:\n"
           "                          F:KEY        KEY goes down in frame F and up in the next\n"
           "                          F-G:KEY      KEY is held from frame F to frame G\n"
           "                          F:mouse=X/Y  the mouse is at window pixel (X, Y) from frame F on\n"
           "                        KEY: a digit or letter, #CODE (a key code), or one of\n"
           "                          " +
           key_names() +
           "\n"
           "  -h, --help            print this and exit\n"
           "\n"
           "Paths are relative to the folder the program is started in. Example:\n"
           "  kaz_demo --headless --frames 130 --shot 8,48,125 --input \"10:2,40:5,50:6,60-120:up\"\n";
}

}  // namespace demo
