/*
 * Reads back a file's bytes or a folder's names for tests to compare.
 */
#include "tests/support/disk_files.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace kaz_test {

std::string file_contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> folder_names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no specified order; sorting makes the result comparable.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace kaz_test
