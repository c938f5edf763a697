/*
 * Collects the model files of the six demo rooms in memory, then serialises and saves them one by
 * one below a folder; the first failure ends the run and leaves the files already saved in place.
 */
#include "tools/kaz_content/content.h"

#include <filesystem>
#include <system_error>

namespace kaz_content {

std::vector<ContentFile> all_files() {
    std::vector<ContentFile> all;
    for (auto make : {demo1_files, demo2_files, demo3_files, demo4_files, demo5_files, demo6_files})
        for (ContentFile& f : make()) all.push_back(std::move(f));
    return all;
}

bool write_content(const std::string& folder, std::string& error) {
    namespace fs = std::filesystem;
    for (const ContentFile& file : all_files()) {
        const fs::path path = fs::path(folder) / file.path;
        std::error_code ec;
        fs::create_directories(path.parent_path(), ec);
        // create_directories also returns false when the folder already exists, so ec alone tells
        // a failure.
        if (ec) {
            error = "cannot make the folder " + path.parent_path().string() + ": " + ec.message();
            return false;
        }
        if (!kaz_writer::save_bytes(kaz_writer::write_model_file(file.model).bytes, path.string())) {
            error = "cannot write " + path.string();
            return false;
        }
    }
    return true;
}

}  // namespace kaz_content
