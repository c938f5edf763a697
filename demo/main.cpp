// The demonstration game: kaz_demo --help lists its options.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <kaz/model/init.h>
#include <kaz/runtime/files.h>
#include <kaz/runtime/game/game.h>
#include <kaz/runtime/gpu/context.h>
#include <kaz/runtime/report.h>
#include "demo/command_line.h"
#include "demo/data_files.h"
#include "demo/model_files_check.h"
#include "demo/rooms.h"

#ifndef KAZ_DEMO_DATA_DIR
#define KAZ_DEMO_DATA_DIR "data/"
#endif

namespace {

namespace fs = std::filesystem;

int fail(const std::string& why) {
    std::fprintf(stderr, "kaz_demo: %s\n", why.c_str());
    return 1;
}

// The folder for the screenshots, made when missing; empty, with `why` set, when it cannot be had.
std::string screenshot_folder(const std::string& given, std::string& why) {
    std::error_code ec;
    const fs::path dir = fs::absolute(given, ec);
    if (!ec) fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir)) {
        why = "the screenshot folder \"" + given + "\" cannot be made" + (ec ? ": " + ec.message() : "");
        return {};
    }
    return dir.string();
}

// Every model file is loaded once before the game starts, in a headless context of its own that is
// closed again (the game then opens its window or context afresh and sets the toolkit up anew), so a
// damaged file stops the program at once, named, and not only when its room is entered. Without a
// context nothing is checked: the game's own start reports that.
std::string model_files_problem(const std::string& data) {
    if (!rt::gpu_open_headless()) return {};
    kaz_init();
    std::string problem = demo::model_file_problem(data);
    rt::gpu_close();
    return problem;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    std::string error;
    const auto line = demo::parse_command_line(args, KAZ_DEMO_DATA_DIR, error);
    if (!line) {
        std::fprintf(stderr, "kaz_demo: %s\nkaz_demo --help lists the options.\n", error.c_str());
        return 2;
    }
    if (line->help) {
        std::fputs(demo::usage_text(KAZ_DEMO_DATA_DIR).c_str(), stdout);
        return 0;
    }

    // Paths given are relative to where the program was started, not to the data folder the game
    // works in.
    std::error_code ec;
    const std::string data = fs::absolute(line->data, ec).string();
    if (const std::string problem = demo::data_folder_problem(data); !problem.empty()) {
        return fail(problem + "; kaz_content FOLDER writes the demo's model files into FOLDER");
    }
    rt::set_working_directory(data);
    if (const std::string problem = model_files_problem(data); !problem.empty()) {
        return fail(problem + "; kaz_content FOLDER writes the demo's model files into FOLDER");
    }
    std::string shotDirectory;
    if (!line->shots.empty()) {
        shotDirectory = screenshot_folder(line->shotDirectory, error);
        if (shotDirectory.empty()) return fail(error);
    }

    std::unique_ptr<rt::GameBackend> backend;
    if (line->headless) {
        rt::HeadlessOptions run;
        run.input = line->input;
        run.shots = line->shots;
        run.shotDirectory = shotDirectory;
        run.frameMs = line->frameMs;
        backend = rt::make_headless_backend(std::move(run));
    } else {
        backend = rt::make_window_backend("KAZ demo", line->shots, shotDirectory);
    }
    rt::Game game(demo_game_definition(), std::move(backend));
    try {
        if (!game.start()) {
            return fail(line->headless ? "the game could not start: no OpenGL 4.5 context could be had"
                                       : "no window could be opened (see above); without a display, run it "
                                         "with --headless (kaz_demo --help lists the options)");
        }
        game.run(line->frames.value_or(-1));
        game.end();
    } catch (const rt::FatalError& e) {
        return fail(e.what());
    }
    return 0;
}
