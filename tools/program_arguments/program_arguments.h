#pragma once
// The command line of the project's small programs, so that they all behave alike: -h or --help as
// the only argument prints the usage to stdout (exit status 0); a wrong number of arguments, an empty
// one, or one that looks like an option prints why and the usage to stderr (exit status 2). Exit
// status 1 is left to the program: its work failed, and it says what failed.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kaz_tools {

struct ProgramLine {
    std::string_view name;   // as the messages give it: "kaz_scene"
    std::string_view usage;  // the whole --help text, ending in a newline
    std::size_t least = 0;   // how many arguments it takes
    std::size_t most = 0;
    std::string_view wrongCount;  // what to say when their number is wrong: "give one output folder"
};

// The arguments after the program's name; nullopt once the program is to exit with `exitStatus`.
std::optional<std::vector<std::string>> program_arguments(int argc, const char* const* argv,
                                                          const ProgramLine& line, int& exitStatus);

}  // namespace kaz_tools
