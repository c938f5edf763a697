#pragma once
// Points the working directory and the save area at fresh temporary folders for one test, and
// removes them afterwards.
#include <filesystem>
#include <string>

namespace kaz_test {

class TempDirs {
  public:
    TempDirs();
    ~TempDirs();
    TempDirs(const TempDirs&) = delete;
    TempDirs& operator=(const TempDirs&) = delete;

    // Both end with "/".
    const std::string& working() const { return working_; }
    const std::string& save() const { return save_; }

  private:
    std::filesystem::path root_;
    std::string working_, save_, old_working_, old_save_;
};

}  // namespace kaz_test
