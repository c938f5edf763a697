#pragma once
// What is on the disk, for the tests of what the toolkit writes.
#include <string>
#include <vector>

namespace kaz_test {

// The file's bytes; empty when it cannot be read.
std::string file_contents(const std::string& path);
// The names in the folder, sorted, hidden ones included.
std::vector<std::string> folder_names(const std::string& folder);

}  // namespace kaz_test
