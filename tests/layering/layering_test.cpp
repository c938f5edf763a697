// The layering rule of docs/architecture.md, checked on the build itself: every #include of the
// project's code follows a link of the target graph that CMake wrote for this build, and an installed
// header includes only installed ones.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/layering/target_graph.h"
#include "tests/support/temp_dirs.h"

namespace fs = std::filesystem;
using kaz_layering::layering_faults;
using kaz_layering::parse_target_graph;

namespace {

// A file that cannot be opened gives an empty string, not an error. For the graph file that means
// no targets and no parse faults, which is why the build test then asks for targets by name.
std::string read_file(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Puts a newline after each line, the last included: no lines give an empty string, and one line
// gives that line and a newline. The comparisons below count on this.
std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

TEST(Layering, EveryIncludeOfTheBuildFollowsALink) {
    std::vector<std::string> faults;
    const auto graph = parse_target_graph(read_file(KAZ_TARGET_GRAPH), faults);
    ASSERT_TRUE(faults.empty()) << joined(faults);
    // An empty graph would give no layering faults and look like a clean result, so two known
    // targets must be there first.
    ASSERT_TRUE(graph.contains("kaz_model") && graph.contains("kaz_model_tests"))
        << "the graph lacks targets";
    // Every layer installs public headers, and the platform's internals are not among them.
    for (const auto& [name, target] : graph) {
        // Reads as "if it is a layer, it has headers"; libraries and programs may have none.
        EXPECT_TRUE(target.kind != kaz_layering::TargetKind::layer || !target.headers.empty()) << name;
    }
    // If the graph has no kaz_gpu, at throws, and that fails the test as well.
    EXPECT_TRUE(graph.at("kaz_gpu").headers.contains("kaz/runtime/gpu/context.h"));
    EXPECT_FALSE(graph.at("kaz_gpu").headers.contains("kaz/runtime/gpu/internal.h"));
    const std::vector<std::string> layering = layering_faults(KAZ_SOURCE_ROOT, graph);
    EXPECT_TRUE(layering.empty())
        << "Includes that the target links or the installed headers do not allow (link the target, move the "
           "code to the layer it belongs to, or make the included header public):\n"
        << joined(layering);
}

// A small tree laid out as the toolkit's: layer base, layer low linking base, layer mid linking low,
// each in its folder under kaz/ with one public header (low also has a private detail.h), and program
// top linking mid.
const char* const kGraph =
    "target base layer\nsource base kaz/base/base.cpp\nheader base kaz/base/base.h\n"
    "target low layer\nsource low kaz/low/low.cpp\nheader low kaz/low/low.h\nlink low base\n"
    "target mid layer\nsource mid kaz/mid/mid.cpp\nheader mid kaz/mid/mid.h\nlink mid low\n"
    "target top program\nsource top top/top.cpp\nlink top mid\n";

// One change to the sound tree and the outcome it must have. Where two faults are expected, fault
// holds them with a newline between but none at the end, in the order layering_faults reports
// them.
struct TreeCase {
    const char* what;
    const char* file;      // written over the sound tree's file of that name
    const char* contents;  // its new text
    const char* fault;     // the expected fault, or "" for none
};

// Apart from the changed file the tree has no includes, so a fault can only come from the row
// itself. The rows set a layer, held to its own links, against the program top, which may use
// whatever its links lead to. Names that match no file under the root, such as <mid.h>, are passed
// over without a fault.
const TreeCase kTreeCases[] = {
    {"the sound tree", "top/top.cpp", "#include <kaz/mid/mid.h>\n", ""},
    {"an upward include of a header-only type", "kaz/low/low.h", "#include <kaz/mid/mid.h>\n",
     "kaz/low/low.h (low) includes <kaz/mid/mid.h> of mid, which low does not link"},
    {"an upward include from a source, quoted", "kaz/base/base.cpp", "  #  include \"kaz/low/low.h\"\n",
     "kaz/base/base.cpp (base) includes \"kaz/low/low.h\" of low, which base does not link"},
    {"an upward include of a program's header", "kaz/base/base.cpp", "#include <top/top.h>\n",
     "kaz/base/base.cpp (base) includes <top/top.h> of top, which base does not link"},
    {"an upward include beside the file", "kaz/low/low.cpp", "#include \"../mid/mid.h\"\n",
     "kaz/low/low.cpp (low) includes \"../mid/mid.h\" of mid, which low does not link"},
    {"an upward include of a private header", "kaz/base/base.cpp", "#include <kaz/low/detail.h>\n",
     "kaz/base/base.cpp (base) includes <kaz/low/detail.h> of low, which base does not link"},
    {"a layer using a layer it reaches only through another", "kaz/mid/mid.cpp",
     "#include <kaz/base/base.h>\n",
     "kaz/mid/mid.cpp (mid) includes <kaz/base/base.h> of base, which mid does not link"},
    {"a program using what it reaches through links", "top/top.cpp",
     "#include <kaz/base/base.h>\n#include \"top.h\"\n#include <kaz/mid/mid.h>\n"
     "#include <kaz/low/detail.h>\n",
     ""},
    {"includes outside the tree", "kaz/mid/mid.cpp",
     "#include <vector>\n#include <gtest/gtest.h>\n#include \"kaz/mid/generated.h\"\n#include <mid.h>\n"
     "#include <mid/mid.h>\n",
     ""},
    {"an include of a folder no target compiles", "top/top.h", "#include \"stray/stray.h\"\n",
     "top/top.h includes \"stray/stray.h\", whose folder no target compiles"},
    {"a public header including public headers of a layer below", "kaz/low/low.h",
     "#include <kaz/base/base.h>\n#include \"../base/base.h\"\n", ""},
    {"a private header including public and private headers", "kaz/low/detail.h",
     "#include \"kaz/low/detail.h\"\n#include <kaz/low/low.h>\n#include <kaz/base/base.h>\n", ""},
    {"a source including a private header", "kaz/low/low.cpp", "#include \"detail.h\"\n", ""},
    {"a public header including a private one", "kaz/low/low.h", "#include <kaz/low/detail.h>\n",
     "kaz/low/low.h is installed and includes <kaz/low/detail.h>, which is not"},
    {"a public header including a private one beside it", "kaz/low/low.h", "#include \"detail.h\"\n",
     "kaz/low/low.h is installed and includes \"detail.h\", which is not"},
    {"a public header including a program's header it may use", "kaz/mid/mid.h",
     "#include <kaz/low/low.h>\n#include <top/top.h>\n",
     "kaz/mid/mid.h is installed and includes <top/top.h>, which is not\n"
     "kaz/mid/mid.h (mid) includes <top/top.h> of top, which mid does not link"},
};

TEST(Layering, FindsIncludesTheLinksDoNotAllow) {
    for (const TreeCase& c : kTreeCases) {
        SCOPED_TRACE(c.what);
        kaz_test::TempDirs dirs;
        const fs::path root = dirs.working();
        for (const char* file :
             {"kaz/base/base.h", "kaz/base/base.cpp", "kaz/low/low.h", "kaz/low/detail.h", "kaz/low/low.cpp",
              "kaz/mid/mid.h", "kaz/mid/mid.cpp", "top/top.h", "top/top.cpp", "stray/stray.h"}) {
            // Every file has to exist on disk, even without contents, because an include is
            // matched only against regular files under the root.
            fs::create_directories((root / file).parent_path());
            std::ofstream(root / file) << "// empty\n";
        }
        // Opening for output drops the placeholder text, and the unnamed stream closes at the end
        // of the statement, so the new text is complete before layering_faults reads it.
        std::ofstream(root / c.file) << c.contents;
        std::vector<std::string> parseFaults;
        const auto graph = parse_target_graph(kGraph, parseFaults);
        ASSERT_TRUE(parseFaults.empty()) << joined(parseFaults);
        // The comparison is exact, so an extra fault fails a row just as a missing one does. The
        // added newline matches the one joined puts after the last fault.
        EXPECT_EQ(joined(layering_faults(root, graph)), *c.fault ? std::string(c.fault) + "\n" : "");
    }
}

TEST(Layering, ReportsAnUnreadableGraph) {
    std::vector<std::string> faults;
    // Only the first line is well formed. No target b was declared, "link a" lacks its third word,
    // tool is not a known kind, and "link a b c" has a word too many. Each bad line is reported in
    // input order and parsing goes on after it.
    parse_target_graph("target a layer\nsource b b.cpp\nlink a\ntarget c tool\nlink a b c\nheader b b.h\n",
                       faults);
    EXPECT_EQ(joined(faults),
              "unreadable target graph line: source b b.cpp\n"
              "unreadable target graph line: link a\n"
              "unreadable target graph line: target c tool\n"
              "unreadable target graph line: link a b c\n"
              "unreadable target graph line: header b b.h\n");
}

}  // namespace
