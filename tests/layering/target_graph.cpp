/*
 * Compares the #include lines of a source tree with the links between its build targets.
 * parse_target_graph turns lines of text into targets with sources, headers and links.
 * layering_faults gathers the files to read, resolves their includes to files under the root, asks
 * FileTargets which targets stand at either end, and lets may_use decide. Both collect faults as
 * text and carry on, so one run lists them all. Files are matched as strings, so paths in the
 * graph must be relative to the root and use forward slashes.
 */
#include "tests/layering/target_graph.h"

#include <fstream>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

namespace kaz_layering {

namespace {

// generic_string writes forward slashes on every platform, which the string lookups need. A file
// directly in the root has the empty string as its folder.
std::string folder_of(const std::string& path) {
    return fs::path(path).parent_path().generic_string();
}

bool is_cpp_file(const fs::path& path) {
    const std::string ext = path.extension().string();
    return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc";
}

// Which targets each file of the tree is compiled for.
class FileTargets {
  public:
    explicit FileTargets(const TargetGraph& graph) {
        for (const auto& [name, target] : graph) {
            // Layers and plain libraries share one map. Programs are kept apart so that, in a
            // folder holding both, an unlisted header counts as the library's.
            auto& inFolder = target.kind == TargetKind::program ? programs_ : libraries_;
            for (const std::string& source : target.sources) {
                listed_[source].insert(name);
                inFolder[folder_of(source)].insert(name);
            }
        }
    }

    // The folders that hold a source of some target.
    std::set<std::string> folders() const {
        std::set<std::string> all;
        for (const auto& [folder, names] : libraries_) all.insert(folder);
        for (const auto& [folder, names] : programs_) all.insert(folder);
        return all;
    }

    // The targets that list the file; for a file no target lists, those that list its source
    // (x.cpp for x.h), else the libraries with sources in its folder, else the programs there.
    // Empty when no target compiles anything in its folder.
    std::set<std::string> of(const std::string& file) const {
        const fs::path path(file);
        // The empty extension stands for the file as given. For kaz/low/low.h the second try,
        // kaz/low/low.cpp, finds its target; a detail.h with no source of that name falls through
        // to the folder lookup.
        for (const char* ext : {"", ".cpp", ".cc"}) {
            const std::string name = *ext ? fs::path(path).replace_extension(ext).generic_string() : file;
            if (const auto it = listed_.find(name); it != listed_.end()) return it->second;
        }
        for (const auto* inFolder : {&libraries_, &programs_}) {
            if (const auto it = inFolder->find(folder_of(file)); it != inFolder->end()) return it->second;
        }
        return {};
    }

  private:
    std::map<std::string, std::set<std::string>> listed_, libraries_, programs_;
};

// Follows links in any number of steps, and a target reaches itself. The seen set makes the walk
// end even when links form a circle. A linked name that has no entry in the graph can still be the
// one looked for, but leads no further.
bool reaches(const TargetGraph& graph, const std::string& from, const std::string& to) {
    std::set<std::string> seen{from};
    std::vector<std::string> open{from};
    while (!open.empty()) {
        const std::string name = open.back();
        open.pop_back();
        if (name == to) return true;
        const auto it = graph.find(name);
        if (it == graph.end()) continue;
        for (const std::string& next : it->second.links) {
            if (seen.insert(next).second) open.push_back(next);
        }
    }
    return false;
}

bool may_use(const TargetGraph& graph, const std::string& user, const std::string& owner) {
    if (user == owner) return true;
    const Target& target = graph.at(user);
    // A layer must link the owner itself, while other kinds may go through targets in between. If
    // top links mid, mid links low and low links base, the program top may use base but the layer
    // mid may not.
    if (target.kind == TargetKind::layer) return target.links.contains(owner);
    return reaches(graph, user, owner);
}

// The file an include names, relative to the root, or empty when it is not in the tree.
struct Include {
    bool quoted;
    std::string name;
};

std::string resolve_include(const fs::path& root, const std::string& includer, const Include& include) {
    std::vector<fs::path> candidates{fs::path(include.name)};
    // A quoted name is tried beside the including file first and then from the root; a name in
    // angle brackets only from the root.
    if (include.quoted) candidates.insert(candidates.begin(), fs::path(folder_of(includer)) / include.name);
    for (const fs::path& candidate : candidates) {
        const fs::path normal = candidate.lexically_normal();
        // Normalising turns kaz/low/../mid/mid.h into kaz/mid/mid.h, the form the graph uses. A
        // path that still begins with .. leads out of the tree and is skipped.
        if (!normal.empty() && *normal.begin() != ".." && fs::is_regular_file(root / normal)) {
            return normal.generic_string();
        }
    }
    return {};
}

std::vector<Include> includes_of(const fs::path& file) {
    // Group 2 holds a name in angle brackets and group 3 a quoted one; only one of them takes part
    // in a match. The pattern starts at the beginning of the line, so an include behind // is not
    // counted.
    static const std::regex include_line(R"re(^\s*#\s*include\s*(<([^>]+)>|"([^"]+)"))re");
    std::vector<Include> includes;
    std::ifstream in(file);
    std::string line;
    std::smatch match;
    while (std::getline(in, line)) {
        if (!std::regex_search(line, match, include_line)) continue;
        const bool quoted = match[3].matched;
        includes.push_back({quoted, quoted ? match[3] : match[2]});
    }
    return includes;
}

// Joined with "or" because a link to any one of the owners would do.
std::string join(const std::set<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : " or ") + name;
    return text;
}

}  // namespace

TargetGraph parse_target_graph(std::string_view text, std::vector<std::string>& faults) {
    TargetGraph graph;
    std::istringstream in{std::string(text)};
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        std::istringstream words(line);
        std::string verb, name, value, extra;
        words >> verb >> name >> value;
        // A line is three words exactly: the third must be there, and reading a fourth must fail.
        const bool shaped = !value.empty() && !(words >> extra);
        if (shaped && verb == "target" && (value == "layer" || value == "library" || value == "program")) {
            graph[name].kind = value == "layer"     ? TargetKind::layer
                               : value == "library" ? TargetKind::library
                                                    : TargetKind::program;
        } else if (shaped && (verb == "source" || verb == "header" || verb == "link") &&
                   graph.contains(name)) {
            // The target line has to come before the lines that add to it; otherwise this lookup
            // would create a target whose kind was never given.
            Target& target = graph[name];
            if (verb == "source") {
                target.sources.push_back(value);
            } else if (verb == "header") {
                target.headers.insert(value);
            } else {
                target.links.insert(value);
            }
        } else {
            faults.push_back("unreadable target graph line: " + line);
        }
    }
    return graph;
}

std::vector<std::string> layering_faults(const fs::path& root, const TargetGraph& graph) {
    const FileTargets targets(graph);
    // The files to read: every source, every public header, and every header of a folder that holds
    // sources.
    std::set<std::string> files, publicHeaders;
    for (const auto& [name, target] : graph) {
        files.insert(target.sources.begin(), target.sources.end());
        files.insert(target.headers.begin(), target.headers.end());
        publicHeaders.insert(target.headers.begin(), target.headers.end());
    }
    for (const std::string& folder : targets.folders()) {
        std::error_code ec;
        // With an error code the iterator does not throw for a folder that cannot be opened; it is
        // simply empty. Files found twice are merged by the set, which also puts the faults in
        // path order.
        for (const fs::directory_entry& entry : fs::directory_iterator(root / folder, ec)) {
            if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), root).generic_string());
        }
    }

    std::vector<std::string> faults;
    for (const std::string& file : files) {
        if (!is_cpp_file(file)) continue;
        for (const Include& include : includes_of(root / file)) {
            const std::string header = resolve_include(root, file, include);
            // Standard, third-party and generated headers resolve to nothing under the root, and
            // the rule does not cover them.
            if (header.empty()) continue;
            const std::string name = include.quoted ? '"' + include.name + '"' : '<' + include.name + '>';
            // Separate from the link check, so one include can give both faults, this one first.
            if (publicHeaders.contains(file) && !publicHeaders.contains(header)) {
                faults.push_back(file + " is installed and includes " + name + ", which is not");
            }
            const std::set<std::string> owners = targets.of(header);
            if (owners.empty()) {
                faults.push_back(file + " includes " + name + ", whose folder no target compiles");
                continue;
            }
            // A shared file is judged once for each target it belongs to, and each of those needs
            // just one owner it may use.
            for (const std::string& user : targets.of(file)) {
                bool allowed = false;
                for (const std::string& owner : owners) allowed = allowed || may_use(graph, user, owner);
                if (!allowed) {
                    faults.push_back(file + " (" + user + ") includes " + name + " of " + join(owners) +
                                     ", which " + user + " does not link");
                }
            }
        }
    }
    return faults;
}

}  // namespace kaz_layering
