// The demonstration game.
//
//   kaz_demo [--data DIR] [--frames N]         plays in a window (until closed, or for N frames)
//   kaz_demo --headless --frames N [--data DIR] [--screenshot-dir DIR] [--shot F,F,...]
//            [--input "FRAME:KEY,..."]         runs N frames on the virtual clock, saving PNGs
//
// DIR of --data is the folder the demo's model files are read from (the working directory); it
// defaults to the build's data folder.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "demo/rooms.h"
#include "runtime/files.h"
#include "runtime/game/game.h"
#include "runtime/report.h"

#ifndef KAZ_DEMO_DATA_DIR
#define KAZ_DEMO_DATA_DIR "data/"
#endif

namespace {

struct Options {
    bool headless = false;
    int frames = 300;
    bool framesGiven = false;
    std::string data = KAZ_DEMO_DATA_DIR;
    rt::HeadlessOptions run{};
};

int usage(const std::string& why) {
    std::fprintf(stderr,
                 "kaz_demo: %s\nusage: kaz_demo [--data DIR] [--frames N] [--headless [--screenshot-dir DIR] "
                 "[--shot F,F,...] [--input \"FRAME:KEY,...\"]]\n",
                 why.c_str());
    return 2;
}

bool parse_frames(std::string_view text, std::vector<int>& out) {
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string item(text.substr(0, comma));
        char* end = nullptr;
        const long value = std::strtol(item.c_str(), &end, 10);
        if (item.empty() || *end != '\0' || value < 0) return false;
        out.push_back(static_cast<int>(value));
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--frames") {
            const char* v = value();
            if (!v || std::atoi(v) < 0) return usage("--frames needs a count");
            options.frames = std::atoi(v);
            options.framesGiven = true;
        } else if (arg == "--data") {
            const char* v = value();
            if (!v) return usage("--data needs a folder");
            options.data = v;
        } else if (arg == "--screenshot-dir") {
            const char* v = value();
            if (!v) return usage("--screenshot-dir needs a folder");
            options.run.shotDirectory = v;
        } else if (arg == "--shot") {
            const char* v = value();
            if (!v || !parse_frames(v, options.run.shots)) return usage("--shot needs frame numbers");
        } else if (arg == "--input") {
            const char* v = value();
            std::string error;
            auto script = v ? rt::InputScript::parse(v, &error) : std::nullopt;
            if (!script) return usage(v ? error : "--input needs a script");
            options.run.input = std::move(*script);
        } else {
            return usage("unknown argument " + std::string(arg));
        }
    }
    if (!options.data.empty() && options.data.back() != '/') options.data += '/';
    rt::set_working_directory(options.data);
    if (!options.run.shotDirectory.empty()) rt::directory_create(options.run.shotDirectory);

    std::unique_ptr<rt::GameBackend> backend = options.headless
                                                   ? rt::make_headless_backend(std::move(options.run))
                                                   : rt::make_window_backend("KAZ demo");
    rt::Game game(demo_game_definition(), std::move(backend));
    try {
        if (!game.start()) {
            std::fprintf(stderr, "kaz_demo: the game could not start (no display or GPU context)\n");
            return 1;
        }
        game.run(options.headless || options.framesGiven ? options.frames : -1);
        game.end();
    } catch (const rt::FatalError& error) {
        std::fprintf(stderr, "kaz_demo: %s\n", error.what());
        return 1;
    }
    return 0;
}
