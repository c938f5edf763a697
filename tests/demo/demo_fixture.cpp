/*
 * Gives each test its own model files, a log capture and, once start is called, a headless game.
 * The two counting methods read the last frame and the captured log.
 */
#include "tests/demo/demo_fixture.h"

#include <kaz/runtime/gpu/context.h>
#include "demo/rooms.h"
#include "tests/demo/demo_files.h"

namespace kaz_test {

void DemoGameTest::SetUp() {
    ASSERT_TRUE(write_demo_files(dirs.working()));
    log = std::make_unique<rt::LogCapture>();
}

void DemoGameTest::TearDown() {
    // The game goes first, so that what it logs while closing still reaches the capture.
    game.reset();
    log.reset();
}

void DemoGameTest::start(const std::string& input) {
    std::string error;
    auto script = rt::InputScript::parse(input, &error);
    // A failed assertion only leaves this method, with `game` still null.
    ASSERT_TRUE(script) << error;
    rt::HeadlessOptions options;
    options.input = std::move(*script);
    game = std::make_unique<rt::Game>(demo_game_definition(), rt::make_headless_backend(std::move(options)));
    ASSERT_TRUE(game->start());
}

int DemoGameTest::lit_pixels() const {
    const auto rgba = rt::gpu_read_frame_rgba();
    int lit = 0;
    // The channels are joined bitwise before the comparison: (8, 8, 8) gives 8 and is not counted,
    // (4, 8, 0) gives 12 and is.
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) lit += (rgba[i] | rgba[i + 1] | rgba[i + 2]) > 8;
    return lit;
}

int DemoGameTest::error_count() const {
    int n = 0;
    for (const auto& e : log->entries()) n += e.kind == rt::LogKind::error || e.kind == rt::LogKind::fatal;
    return n;
}

}  // namespace kaz_test
