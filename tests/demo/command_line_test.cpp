/*
 * Checks demo::parse_command_line and the usage text on plain strings, without starting a game.
 * The parse helper supplies a fixed default data folder and returns either the parsed line or
 * nothing, handing the error text back through a pointer. Accepted lines are checked field by
 * field, refused ones by the option name that the message has to carry.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <kaz/runtime/game/keys.h>
#include "demo/command_line.h"

namespace kaz_test {
namespace {

// When given, error is overwritten whether or not the line is accepted; a test that needs only the
// result leaves it null.
std::optional<demo::CommandLine> parse(std::vector<std::string_view> args, std::string* error = nullptr) {
    std::string why;
    auto line = demo::parse_command_line(args, "default/data", why);
    if (error) *error = why;
    return line;
}

TEST(DemoCommandLine, TakesEveryOptionOfAHeadlessRun) {
    // Repeated --shot options add to one list in the order given, so 8,48 and then 125 make {8,
    // 48, 125}. All three lie below the 130 frames asked for, as they must.
    const auto line = parse({"--headless", "--frames", "130", "--frame-ms", "50", "--shot", "8,48", "--shot",
                             "125", "--screenshot-dir", "shots", "--input", "10:2,60-120:up", "--data", "d"});
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->headless);
    EXPECT_EQ(line->frames, 130);
    EXPECT_EQ(line->frameMs, 50);
    EXPECT_EQ(line->shots, (std::vector<int>{8, 48, 125}));
    EXPECT_EQ(line->shotDirectory, "shots");
    EXPECT_EQ(line->data, "d");
    EXPECT_TRUE(line->input.key_down(10, '2'));
    // Frame 90 lies strictly inside 60-120, so this holds only if the range is filled in between
    // its two ends.
    EXPECT_TRUE(line->input.key_down(90, rt::vk_up));
}

TEST(DemoCommandLine, DefaultsToThirtyFramesASecondAndThreeHundredFramesHeadless) {
    const auto headless = parse({"--headless"});
    ASSERT_TRUE(headless);
    EXPECT_EQ(headless->frames, demo::kDefaultHeadlessFrames);
    EXPECT_DOUBLE_EQ(headless->frameMs, 1000.0 / 30);
    EXPECT_EQ(headless->data, "default/data");
    EXPECT_EQ(headless->shotDirectory, ".");
    const auto window = parse({});
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->headless);
    // An empty frames means no limit, which is different from a count of 0.
    EXPECT_FALSE(window->frames);  // until the window is closed
}

TEST(DemoCommandLine, TheWindowSavesScreenshotsToo) {
    // Frames count from 0, so 44 is the last of 45 and the highest shot that this run can take.
    const auto line = parse({"--frames", "45", "--shot", "3,44", "--screenshot-dir", "out"});
    ASSERT_TRUE(line);
    EXPECT_EQ(line->shots, (std::vector<int>{3, 44}));
}

TEST(DemoCommandLine, HelpIsAskedForByEitherName) {
    for (const std::string_view option : {"-h", "--help"}) {
        const auto line = parse({"--headless", option});
        ASSERT_TRUE(line) << option;
        EXPECT_TRUE(line->help) << option;
    }
}

TEST(DemoCommandLine, RefusesBadValuesNamingTheOption) {
    struct Case {
        std::vector<std::string_view> args;
        std::string_view named;  // what the message must mention
    };
    // Values such as 3x and 20ms begin with a valid number, so a parser that stops at the first
    // bad character would let them through. 99999999999 does not fit a 32-bit int. nan and inf are
    // readable as floating-point numbers and need refusing separately: nan compares false with
    // everything, so a test for "not above zero" written as <= 0 would miss it. Shot 10 of 10
    // frames is one past the last frame, 9.
    const Case cases[] = {
        {{"--frames", "abc"}, "--frames"},
        {{"--frames", "-1"}, "--frames"},
        {{"--frames", "3x"}, "--frames"},
        {{"--frames", "99999999999"}, "--frames"},
        {{"--frames"}, "--frames"},
        {{"--headless", "--frame-ms", "0"}, "--frame-ms"},
        {{"--headless", "--frame-ms", "-5"}, "--frame-ms"},
        {{"--headless", "--frame-ms", "nan"}, "--frame-ms"},
        {{"--headless", "--frame-ms", "inf"}, "--frame-ms"},
        {{"--headless", "--frame-ms", "20ms"}, "--frame-ms"},
        {{"--shot", "1,,2"}, "--shot"},
        {{"--shot", "a"}, "--shot"},
        {{"--shot", ""}, "--shot"},
        {{"--headless", "--frames", "10", "--shot", "10"}, "--shot 10"},
        {{"--headless", "--input", "5:nokey"}, "--input"},
        {{"--data", ""}, "--data"},
        {{"--screenshot-dir", ""}, "--screenshot-dir"},
        {{"--bogus"}, "--bogus"},
        {{"headless"}, "headless"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(parse(c.args, &error)) << c.named;
        EXPECT_NE(error.find(c.named), std::string::npos) << error;
    }
}

TEST(DemoCommandLine, RefusesHeadlessOptionsInTheWindow) {
    // The element type is spelled out because a range-for over a braced list can deduce it only
    // from elements that already have one common type.
    for (const std::vector<std::string_view>& args : {std::vector<std::string_view>{"--input", "1:up"},
                                                      std::vector<std::string_view>{"--frame-ms", "20"}}) {
        std::string error;
        EXPECT_FALSE(parse(args, &error)) << args[0];
        // The message has to name the option that is lacking, --headless, and not just the one
        // refused.
        EXPECT_NE(error.find("--headless"), std::string::npos) << error;
    }
}

TEST(DemoCommandLine, UsageListsEveryOptionAndEveryKeyName) {
    const std::string usage = demo::usage_text("default/data");
    for (const char* option : {"--data", "--frames", "--shot", "--screenshot-dir", "--headless", "--frame-ms",
                               "--input", "-h, --help", "default/data"}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
    // The names come from the input script's own table, so a key added there must show up in the
    // usage text as well.
    for (const auto& key : rt::InputScript::named_keys()) {
        EXPECT_NE(usage.find(key.name), std::string::npos) << key.name;
    }
    for (const std::string_view entry : {"F:KEY", "F-G:KEY", "F:mouse=X/Y", "#CODE"})
        EXPECT_NE(usage.find(entry), std::string::npos) << entry;
}

}  // namespace
}  // namespace kaz_test
