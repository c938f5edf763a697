#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "demo/data_files.h"
#include "tests/demo/demo_files.h"
#include "tests/support/temp_dirs.h"
#include "tools/kaz_content/content.h"

namespace kaz_test {
namespace {

namespace fs = std::filesystem;

// Paths are relative to the folder and use forward slashes on every platform, so they compare
// directly with the listed names. The set makes the unspecified order of directory iteration
// harmless.
std::set<std::string> kaz_files_under(const fs::path& folder) {
    std::set<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        if (e.path().extension() == ".kaz") files.insert(fs::relative(e.path(), folder).generic_string());
    }
    return files;
}

// The stand-in files are what the rooms load without a report (the smoke test runs every room on
// them), so they name every file the rooms need.
TEST(DemoDataFolder, ListsEveryFileTheRoomsLoad) {
    const TempDirs dirs;
    ASSERT_TRUE(write_demo_files(dirs.working()));
    EXPECT_EQ(kaz_files_under(dirs.working()),
              std::set<std::string>(demo::kDataFiles.begin(), demo::kDataFiles.end()));
    EXPECT_EQ(demo::data_folder_problem(dirs.working()), "");
}

TEST(DemoDataFolder, ListsEveryFileTheContentGeneratorWrites) {
    // Only names are compared here; nothing is written to disk.
    std::set<std::string> generated;
    for (const kaz_content::ContentFile& f : kaz_content::all_files()) generated.insert(f.path);
    EXPECT_EQ(generated, std::set<std::string>(demo::kDataFiles.begin(), demo::kDataFiles.end()));
}

TEST(DemoDataFolder, NamesTheFolderAndTheFirstFileMissing) {
    const TempDirs dirs;
    ASSERT_TRUE(write_demo_files(dirs.working()));
    // One file at a time is moved away and put back before the next pass, so the missing file is
    // always the one that the message must name.
    for (const char* file : demo::kDataFiles) {
        const fs::path path = fs::path(dirs.working()) / file;
        fs::rename(path, path.string() + ".away");
        const std::string problem = demo::data_folder_problem(dirs.working());
        EXPECT_NE(problem.find(dirs.working()), std::string::npos) << problem;
        // The quotes are part of the search, so the name has to appear whole, as listed.
        EXPECT_NE(problem.find(std::string("\"") + file + "\""), std::string::npos) << problem;
        fs::rename(path.string() + ".away", path);
    }
}

TEST(DemoDataFolder, AMissingOrFalseFolderIsReportedAndNotMade) {
    const TempDirs dirs;
    const std::string missing = dirs.working() + "no such folder";
    EXPECT_NE(demo::data_folder_problem(missing).find("does not exist"), std::string::npos);
    // The check may only look: asking about a missing folder must not create it.
    EXPECT_FALSE(fs::exists(missing));
    const std::string empty = dirs.working() + "empty";
    fs::create_directory(empty);
    // With every file absent, the first entry of the list is the one reported.
    EXPECT_NE(demo::data_folder_problem(empty).find(demo::kDataFiles[0]), std::string::npos);
    EXPECT_TRUE(fs::is_empty(empty));
    const std::string file = dirs.working() + "a file";
    std::ofstream(file) << "x";
    EXPECT_NE(demo::data_folder_problem(file).find("is not a folder"), std::string::npos);
}

}  // namespace
}  // namespace kaz_test
