#pragma once
// Runs the demo game headless in temporary folders holding the stand-in model files.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <kaz/runtime/game/game.h>
#include <kaz/runtime/report.h>
#include "tests/support/temp_dirs.h"

namespace kaz_test {

class DemoGameTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    // Starts the game with that input script (the text form of rt::InputScript).
    void start(const std::string& input = "");
    // The number of non-black pixels of the last frame.
    int lit_pixels() const;
    // Entries of the log that are errors or fatal.
    int error_count() const;

    TempDirs dirs;
    std::unique_ptr<rt::LogCapture> log;
    std::unique_ptr<rt::Game> game;
    std::string pending{};
};

}  // namespace kaz_test
