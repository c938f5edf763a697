#pragma once
// The build's targets as CMake describes them (tests/layering/CMakeLists.txt writes the file), and
// the check that every #include of the project's code follows a link between targets.
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kaz_layering {

enum class TargetKind { layer, library, program };

struct Target {
    TargetKind kind = TargetKind::program;
    std::vector<std::string> sources;  // relative to the source root
    std::set<std::string> headers;     // its public headers, which the package installs
    std::set<std::string> links;       // the project's targets it links directly
};

using TargetGraph = std::map<std::string, Target>;

// Reads lines "target <name> layer|library|program", "source <name> <path>", "header <name> <path>"
// and "link <name> <target>". A line that is none of these, or names a target before its "target"
// line, is a fault: its text is added to `faults`.
TargetGraph parse_target_graph(std::string_view text, std::vector<std::string>& faults);

// Every #include in the targets' sources and in the headers of the folders they compile, resolved
// the way the compiler does (a quoted one beside the including file, then from the root), whose header
// belongs to a target that the includer cannot use: a layer must link the header's layer itself (so
// its links name every layer it uses), any other target must reach it through links. A file belongs
// to the targets that list it; a header no target lists belongs to those that list its source
// (x.cpp for x.h), else to the libraries with sources in its folder, else to the programs there.
// A public header, as it is installed, must also find every header it includes installed: one that
// includes a header of the tree that is no target's public header is a fault as well. Includes that
// resolve to no file of the tree (system and generated headers) are not checked. One text per fault.
std::vector<std::string> layering_faults(const std::filesystem::path& root, const TargetGraph& graph);

}  // namespace kaz_layering
