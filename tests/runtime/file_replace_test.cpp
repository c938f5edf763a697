/*
 * Checks that replacing a file puts the new bytes under the wanted name, whether or not a file was
 * there, and leaves nothing else in the folder. Each test writes through file_replace, reads the
 * result back from disk and then lists the folder, where a leftover temporary would appear as an
 * extra name.
 */
#include <kaz/runtime/file_replace.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/disk_files.h"
#include "tests/support/temp_dirs.h"

namespace {

namespace fs = std::filesystem;

// A view that owns nothing: the string must outlive it. A temporary argument does, up to the end
// of the full call.
std::span<const std::uint8_t> bytes_of(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

using kaz_test::file_contents;
using kaz_test::folder_names;

TEST(FileReplace, WritesANewFileAndReplacesAnOldOneLeavingNoTemporary) {
    kaz_test::TempDirs dirs;
    ASSERT_TRUE(rt::file_replace("new.bin", bytes_of("first")));  // under the working directory
    EXPECT_EQ(file_contents(dirs.working() + "new.bin"), "first");
    const rt::WriteResult again = rt::file_replace(dirs.working() + "new.bin", bytes_of("second, longer"));
    EXPECT_TRUE(again) << again.error;
    EXPECT_EQ(file_contents(dirs.working() + "new.bin"), "second, longer");
    EXPECT_TRUE(rt::file_replace("empty.bin", {}));
    EXPECT_EQ(fs::file_size(dirs.working() + "empty.bin"), 0u);
    EXPECT_EQ(folder_names(dirs.working()), (std::vector<std::string>{"empty.bin", "new.bin"}));
}

TEST(FileReplace, ALinkStaysALinkAndTheFileItNamesIsReplaced) {
    kaz_test::TempDirs dirs;
    // Link and target lie in different folders, so the listing at the end looks for leftovers
    // beside the real file.
    const std::string target = dirs.save() + "real.png";
    std::ofstream(target) << "old";
    fs::create_symlink(target, dirs.working() + "link.png");
    ASSERT_TRUE(rt::file_replace("link.png", bytes_of("new")));
    EXPECT_TRUE(fs::is_symlink(dirs.working() + "link.png"));
    EXPECT_EQ(file_contents(target), "new");
    EXPECT_EQ(folder_names(dirs.save()), (std::vector<std::string>{"real.png"}));
}

}  // namespace
