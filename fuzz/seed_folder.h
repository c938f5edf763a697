#pragma once
// The command line of the seed writers: one corpus folder, which must exist (scripts/fuzz makes it).
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace kaz_fuzz {

// The folder, ending in "/"; nullopt with `exitStatus` set once --help is printed (0) or the
// command line is wrong (2, the reason and the usage on stderr). `what` says what the program writes.
inline std::optional<std::string> seed_folder(int argc, char** argv, const char* what, int& exitStatus) {
    const std::string_view name = argc > 0 ? argv[0] : "seed writer";
    const std::string_view first = argc > 1 ? argv[1] : "";
    const std::string usage = "usage: " + std::string(name) + " CORPUS_FOLDER\n" + what +
                              "\nExit status: 0 every seed written, 1 a seed not written (named above), 2 a "
                              "wrong command line.\n  -h, --help  print this and exit\n";
    if (argc == 2 && (first == "-h" || first == "--help")) {
        std::fputs(usage.c_str(), stdout);
        exitStatus = 0;
        return std::nullopt;
    }
    if (argc != 2 || first.empty() || first.front() == '-') {
        std::fprintf(stderr, "%s: %s\n%s", std::string(name).c_str(),
                     argc != 2 ? "give one corpus folder" : "not a folder name", usage.c_str());
        exitStatus = 2;
        return std::nullopt;
    }
    return std::string(first) + "/";
}

}  // namespace kaz_fuzz
