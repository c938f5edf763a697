/*
 * Tests the folder and then its files in list order, stopping at the first failure, so a message
 * names a single problem.
 */
#include "demo/data_files.h"

#include <filesystem>
#include <system_error>

namespace demo {

std::string data_folder_problem(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path dir(folder);
    if (!fs::exists(dir, ec)) return "the data folder \"" + folder + "\" does not exist";
    if (!fs::is_directory(dir, ec)) return "the data folder \"" + folder + "\" is not a folder";
    for (const char* file : kDataFiles) {
        // With an error_code, a failed lookup counts as false instead of throwing.
        if (!fs::is_regular_file(dir / file, ec))
            return "the data folder \"" + folder + "\" has no \"" + file + "\"";
    }
    return {};
}

}  // namespace demo
