// The layering rule of docs/architecture.md, checked on the build itself: every #include of the
// project's code follows a link of the target graph that CMake wrote for this build.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/layering/target_graph.h"
#include "tests/support/temp_dirs.h"

namespace fs = std::filesystem;
using kaz_layering::layering_faults;
using kaz_layering::parse_target_graph;

namespace {

std::string read_file(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

TEST(Layering, EveryIncludeOfTheBuildFollowsALink) {
    std::vector<std::string> faults;
    const auto graph = parse_target_graph(read_file(KAZ_TARGET_GRAPH), faults);
    ASSERT_TRUE(faults.empty()) << joined(faults);
    ASSERT_TRUE(graph.contains("kaz_model") && graph.contains("kaz_model_tests"))
        << "the graph lacks targets";
    const std::vector<std::string> layering = layering_faults(KAZ_SOURCE_ROOT, graph);
    EXPECT_TRUE(layering.empty()) << "Includes that the target links do not allow (link the target, or move "
                                     "the code to the layer it belongs to):\n"
                                  << joined(layering);
}

// A small tree: layer base, layer low linking base, layer mid linking low, program top linking mid.
const char* const kGraph =
    "target base layer\nsource base base/base.cpp\n"
    "target low layer\nsource low low/low.cpp\nlink low base\n"
    "target mid layer\nsource mid mid/mid.cpp\nlink mid low\n"
    "target top program\nsource top top/top.cpp\nlink top mid\n";

struct TreeCase {
    const char* what;
    const char* file;      // written over the sound tree's file of that name
    const char* contents;  // its new text
    const char* fault;     // the expected fault, or "" for none
};

const TreeCase kTreeCases[] = {
    {"the sound tree", "top/top.cpp", "#include \"mid/mid.h\"\n", ""},
    {"an upward include of a header-only type", "low/low.h", "#include \"mid/mid.h\"\n",
     "low/low.h (low) includes \"mid/mid.h\" of mid, which low does not link"},
    {"an upward include from a source, in angle brackets", "base/base.cpp", "  #  include <top/top.h>\n",
     "base/base.cpp (base) includes <top/top.h> of top, which base does not link"},
    {"an upward include beside the file", "low/low.cpp", "#include \"../mid/mid.h\"\n",
     "low/low.cpp (low) includes \"../mid/mid.h\" of mid, which low does not link"},
    {"a layer using a layer it reaches only through another", "mid/mid.cpp", "#include \"base/base.h\"\n",
     "mid/mid.cpp (mid) includes \"base/base.h\" of base, which mid does not link"},
    {"a program using what it reaches through links", "top/top.cpp",
     "#include \"base/base.h\"\n#include \"top.h\"\n#include <mid/mid.h>\n", ""},
    {"includes outside the tree", "mid/mid.cpp",
     "#include <vector>\n#include <gtest/gtest.h>\n#include \"mid/generated.h\"\n#include <mid.h>\n", ""},
    {"an include of a folder no target compiles", "top/top.h", "#include \"stray/stray.h\"\n",
     "top/top.h includes \"stray/stray.h\", whose folder no target compiles"},
};

TEST(Layering, FindsIncludesTheLinksDoNotAllow) {
    for (const TreeCase& c : kTreeCases) {
        SCOPED_TRACE(c.what);
        kaz_test::TempDirs dirs;
        const fs::path root = dirs.working();
        for (const char* file : {"base/base.h", "base/base.cpp", "low/low.h", "low/low.cpp", "mid/mid.h",
                                 "mid/mid.cpp", "top/top.h", "top/top.cpp", "stray/stray.h"}) {
            fs::create_directories((root / file).parent_path());
            std::ofstream(root / file) << "// empty\n";
        }
        std::ofstream(root / c.file) << c.contents;
        std::vector<std::string> parseFaults;
        const auto graph = parse_target_graph(kGraph, parseFaults);
        ASSERT_TRUE(parseFaults.empty()) << joined(parseFaults);
        EXPECT_EQ(joined(layering_faults(root, graph)), *c.fault ? std::string(c.fault) + "\n" : "");
    }
}

TEST(Layering, ReportsAnUnreadableGraph) {
    std::vector<std::string> faults;
    parse_target_graph("target a layer\nsource b b.cpp\nlink a\ntarget c tool\nlink a b c\n", faults);
    EXPECT_EQ(joined(faults),
              "unreadable target graph line: source b b.cpp\n"
              "unreadable target graph line: link a\n"
              "unreadable target graph line: target c tool\n"
              "unreadable target graph line: link a b c\n");
}

}  // namespace
