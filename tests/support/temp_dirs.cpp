/*
 * Saves the runtime's two directories, points them at new temporary folders, and undoes both steps
 * on destruction.
 */
#include "tests/support/temp_dirs.h"

#include <atomic>
#include <random>

#include <kaz/runtime/files.h>

namespace fs = std::filesystem;

namespace kaz_test {

TempDirs::TempDirs() : old_working_(rt::working_directory()), old_save_(rt::game_save_id()) {
    static std::atomic<int> counter{0};
    std::random_device rd;
    // The random number separates processes and the counter separates objects within one.
    root_ =
        fs::temp_directory_path() / ("kaz-test-" + std::to_string(rd()) + "-" + std::to_string(counter++));
    fs::create_directories(root_ / "work");
    fs::create_directories(root_ / "save");
    working_ = (root_ / "work").string() + "/";
    save_ = (root_ / "save").string() + "/";
    rt::set_working_directory(working_);
    rt::set_save_directory(save_);
}

TempDirs::~TempDirs() {
    rt::set_working_directory(old_working_);
    rt::set_save_directory(old_save_);
    std::error_code ec;
    // The error_code form reports failure without throwing a filesystem error out of the
    // destructor.
    fs::remove_all(root_, ec);
}

}  // namespace kaz_test
