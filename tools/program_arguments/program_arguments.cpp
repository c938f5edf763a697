/*
 * Checks a program's arguments before its work begins and returns them, or prints the help or the
 * first complaint and sets the exit status. exitStatus is written only when nullopt is returned.
 */
#include "tools/program_arguments/program_arguments.h"

#include <cstdio>

namespace kaz_tools {

std::optional<std::vector<std::string>> program_arguments(int argc, const char* const* argv,
                                                          const ProgramLine& line, int& exitStatus) {
    // The range is empty, not reversed, when argc is 0.
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (args.size() == 1 && (args[0] == "-h" || args[0] == "--help")) {
        std::fwrite(line.usage.data(), 1, line.usage.size(), stdout);
        exitStatus = 0;
        return std::nullopt;
    }
    std::string wrong;
    if (args.size() < line.least || args.size() > line.most) wrong = line.wrongCount;
    for (const std::string& arg : args) {
        // A wrong count takes precedence, then the first bad argument. A lone "-" counts as an
        // option too.
        if (!wrong.empty()) break;
        if (arg.empty()) wrong = "an argument is empty";
        if (arg.starts_with('-')) wrong = "unknown option " + arg;
    }
    if (wrong.empty()) return args;
    // The precisions bound the string_views, which need not end in a NUL.
    std::fprintf(stderr, "%.*s: %s\n%.*s", static_cast<int>(line.name.size()), line.name.data(),
                 wrong.c_str(), static_cast<int>(line.usage.size()), line.usage.data());
    exitStatus = 2;
    return std::nullopt;
}

}  // namespace kaz_tools
