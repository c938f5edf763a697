// The check of the model files before the game starts: a file that does not load is named, with the
// folder and why, wherever it is in the list.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <kaz/model/globals.h>
#include <kaz/model/init.h>
#include <kaz/runtime/gpu/headless.h>
#include "demo/data_files.h"
#include "demo/model_files_check.h"
#include "tests/demo/demo_files.h"
#include "tests/support/temp_dirs.h"

namespace kaz_test {
namespace {

using Bytes = std::vector<char>;

// Binary mode and stream buffer iterators keep each byte as it is, white space included. A file
// that cannot be opened gives an empty result.
Bytes read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The stream is a temporary, closed at the end of the statement, so the bytes have left its buffer
// before the check reads the file.
void write_file(const std::string& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), std::streamsize(bytes.size()));
}

// One way to spoil a file. `apply` takes its bytes by value, so the caller's sound copy stays
// usable for restoring the file.
struct Damage {
    const char* name;
    Bytes (*apply)(Bytes sound);
    const char* reason;  // a part of the reason given, or empty for the reader's own words
    friend std::ostream& operator<<(std::ostream& os, const Damage& d) { return os << d.name; }
};

const Damage kDamages[] = {
    {"CutShort", [](Bytes b) { return Bytes(b.begin(), b.begin() + std::ptrdiff_t(b.size() / 2)); }, ""},
    {"Empty", [](Bytes) { return Bytes{}; }, "it does not begin with \"BelunsModelFormat 3.0\""},
    {"RandomBytes",
     [](Bytes b) {
         // The fixed seed makes the same bytes in each run, so a failure can be repeated.
         std::mt19937 random(7);
         for (char& c : b) c = static_cast<char>(random());
         return b;
     },
     "it does not begin with \"BelunsModelFormat 3.0\""},
    {"AnotherFormatVersion",
     [](Bytes b) {
         // Index 18, the first character after the format's name, is the major version. A 2 there
         // matches neither of the versions the reader's message offers.
         b[std::string("BelunsModelFormat ").size()] = '2';
         return b;
     },
     "or \"BelunsModelFormat 4.0\""},
};

// The stand-in files in the working directory, the toolkit set up.
class ModelFilesCheckTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(rt::gpu_headless_for_test());
        ASSERT_TRUE(write_demo_files(dirs.working()));
        kaz_init();
    }
    TempDirs dirs;
};

// An empty string means that no problem was found. The list must be empty too, as the check has to
// destroy what it loads.
TEST_F(ModelFilesCheckTest, SoundFilesPassAndLeaveNoModelLoaded) {
    EXPECT_EQ(demo::model_file_problem(dirs.working()), "");
    EXPECT_TRUE(KAZ_modelList.empty());
}

class DamagedModelFileTest : public ModelFilesCheckTest, public ::testing::WithParamInterface<Damage> {};

// Spoils one file at a time and puts it back at the end of the round; otherwise the next round
// could be told about the earlier file.
TEST_P(DamagedModelFileTest, NamesEachFileThatDoesNotLoad) {
    for (const char* file : demo::kDataFiles) {
        const std::string path = dirs.working() + file;
        const Bytes sound = read_file(path);
        write_file(path, GetParam().apply(sound));
        // The spoiled files are in the working directory, yet "DATA" is passed: the argument is
        // the folder name to show in the message.
        const std::string problem = demo::model_file_problem("DATA");
        // Position 0 means that the message begins with this text.
        EXPECT_EQ(problem.find("\"" + std::string(file) + "\" in the data folder \"DATA\" does not load: "),
                  0u)
            << problem;
        // An empty reason is found in any text, so "CutShort" accepts whatever the reader says.
        EXPECT_NE(problem.find(GetParam().reason), std::string::npos) << problem;
        EXPECT_TRUE(KAZ_modelList.empty()) << file;
        write_file(path, sound);
    }
}

// The names become part of the test names, so they must be made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(EveryKindOfDamage, DamagedModelFileTest, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kaz_test
