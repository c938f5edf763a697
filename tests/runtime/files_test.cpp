/*
 * Checks the runtime's path and file helpers against real folders: separators, existence tests,
 * working and save folders, listings, and text read by line or by block. Each test starts with a
 * TempDirs, writes its files with standard streams, then asks the runtime about them through
 * relative or absolute paths. Both "\\" and "/" are used as separators, and resolved paths are
 * expected with "/".
 */
#include <kaz/runtime/files.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "tests/support/temp_dirs.h"

namespace {

using namespace rt;

TEST(Files, FoldersAndNames) {
    kaz_test::TempDirs dirs;
    EXPECT_FALSE(directory_exists("KAZ compiled models"));
    // Creates both levels in one call; neither existed before.
    EXPECT_TRUE(directory_create("KAZ compiled models\\inner"));
    EXPECT_TRUE(directory_exists("KAZ compiled models/inner"));
    EXPECT_TRUE(directory_exists(dirs.working() + "KAZ compiled models"));
    EXPECT_FALSE(file_exists("KAZ compiled models"));
    EXPECT_EQ(filename_name("Demo 4\\Dragon.kaz"), "Dragon.kaz");
    EXPECT_EQ(filename_name("a/b/c.png"), "c.png");
    EXPECT_EQ(filename_name("plain"), "plain");
    EXPECT_EQ(filename_ext("Demo 4\\Dragon.kaz"), ".kaz");
    EXPECT_EQ(resolve_path("a\\b.txt"), dirs.working() + "a/b.txt");
    EXPECT_EQ(game_save_id(), dirs.save());
}

// kaz_init makes its folder from working_directory() and resolves it again: a relative data folder
// must not end up under itself.
TEST(Files, RelativeFoldersAreHeldAbsolute) {
    kaz_test::TempDirs dirs;
    // The folders are set while the process stands in the temporary directory, and the old
    // directory is restored before the checks. A path kept relative would by then point somewhere
    // else.
    const std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::current_path(dirs.working());
    set_working_directory("data");
    set_save_directory("save\\area");
    std::filesystem::current_path(old);
    EXPECT_EQ(working_directory(), dirs.working() + "data/");
    EXPECT_EQ(game_save_id(), dirs.working() + "save/area/");
    ASSERT_TRUE(directory_create(working_directory() + "KAZ compiled models"));
    EXPECT_TRUE(std::filesystem::is_directory(dirs.working() + "data/KAZ compiled models"));
}

TEST(Files, EntryNamesOfAFolder) {
    kaz_test::TempDirs dirs;
    EXPECT_TRUE(directory_entry_names("Pages").empty());  // no folder
    ASSERT_TRUE(directory_create("Pages\\Inner"));
    std::ofstream(dirs.working() + "Pages/a.png") << "x";
    std::ofstream(dirs.working() + "Pages/Inner/b.png") << "x";
    std::vector<std::string> names = directory_entry_names("Pages\\");
    // The order in which a folder lists its entries is not fixed, so the names are sorted first;
    // the capital "I" comes before "a".
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Inner", "a.png"}));
}

TEST(Files, TextFilesLineByLine) {
    kaz_test::TempDirs dirs;
    // Mixes the line endings "\r\n", "\n" and a lone "\r", with an empty line and a last line that
    // has no break.
    std::ofstream(dirs.working() + "model.obj") << "v 1 2 3\r\nvt 0 1\n\nvn\r0 0 1\nf 1 2 3";
    TextFile f = file_text_open_read("model.obj");
    ASSERT_TRUE(f.valid());
    std::vector<std::string> lines;
    // Reading the string stops before the line break and readln passes over it, so both calls are
    // needed to move on to the next line.
    while (!file_text_eof(f)) {
        lines.push_back(file_text_read_string(f));
        file_text_readln(f);
    }
    file_text_close(f);
    // A lone "\r" ends the line's text; the rest up to the "\n" is passed over.
    EXPECT_EQ(lines, (std::vector<std::string>{"v 1 2 3", "vt 0 1", "", "vn", "f 1 2 3"}));
    EXPECT_FALSE(file_text_open_read("none.obj").valid());
    EXPECT_TRUE(file_exists("model.obj"));
    EXPECT_TRUE(file_delete("model.obj"));
    EXPECT_FALSE(file_exists("model.obj"));
}

// Pieces that put together give the whole text, each ending with "\n" but for the last: around the
// block size, and lines longer than a block.
TEST(Files, TextBlocksEndOnLineBreaks) {
    kaz_test::TempDirs dirs;
    const std::size_t block = std::size_t{1} << 20;
    std::mt19937 g(3);
    std::string lines;
    while (lines.size() < 3 * block) lines += std::string(g() % 200, 'a') + (g() % 5 == 0 ? "\r\n" : "\n");
    const std::string texts[] = {
        "",
        "no break",
        "a\nb\n",
        "\n\n\n",
        std::string(block - 1, 'x') + "\n" + "after",
        std::string(block, 'x') + "\n" + "after\n",
        std::string(block + 1, 'x'),
        "short\n" + std::string(5 * block / 2, 'y') + "\nshort\n" + std::string(3 * block, 'z'),
        lines,
    };
    // The empty text expects success with no pieces at all, since an empty piece is a failure
    // below.
    for (const std::string& text : texts) {
        std::ofstream(dirs.working() + "t.txt", std::ios::binary)
            .write(text.data(), static_cast<std::streamsize>(text.size()));
        std::vector<std::string> pieces;
        ASSERT_TRUE(
            file_text_read_blocks("t.txt", [&](std::string_view piece) { pieces.emplace_back(piece); }));
        std::string whole;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_FALSE(pieces[i].empty());
            // The last piece is exempt, as the text itself may end without a break.
            if (i + 1 < pieces.size()) {
                EXPECT_EQ(pieces[i].back(), '\n') << "piece " << i << " of " << text.size();
            }
            whole += pieces[i];
        }
        // Compares inside EXPECT_TRUE so that a failure prints the size and not megabytes of text.
        EXPECT_TRUE(whole == text) << text.size() << " bytes";
    }
    // A missing file and a folder must both fail before the callback is ever called.
    int calls = 0;
    EXPECT_FALSE(file_text_read_blocks("none.txt", [&](std::string_view) { ++calls; }));
    EXPECT_FALSE(file_text_read_blocks(dirs.working(), [&](std::string_view) { ++calls; }));
    EXPECT_EQ(calls, 0);
}

}  // namespace
