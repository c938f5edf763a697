// libFuzzer entry: any byte string as a model file, loaded, then destroyed. A crash, a sanitizer
// report or an exception is a finding.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <kaz/model/destroy.h>
#include <kaz/model/globals.h>
#include <kaz/model/init.h>
#include <kaz/model/model_load.h>
#include <kaz/model/texture_registry.h>
#include <kaz/runtime/files.h>
#include <kaz/runtime/gpu/headless.h>
#include <kaz/runtime/report.h>

namespace {

std::string setUp() {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("kaz-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "work");
    std::filesystem::create_directories(root / "save" / "KAZ compiled models");
    rt::set_working_directory((root / "work").string() + "/");
    rt::set_save_directory((root / "save").string() + "/");
    if (!rt::gpu_headless_for_test()) {
        std::fprintf(stderr, "model_load_fuzz: no headless GL context\n");
        std::abort();
    }
    rt::LogCapture quiet;
    kaz_init();
    return (root / "work" / "Fuzz.kaz").string();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string file = setUp();
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    rt::LogCapture quiet;
    const int model = kaz_model_load("Fuzz.kaz");
    if (model >= 0) kaz_model_destroy(model);
    // Keep the registry and the path list from growing across inputs: nothing refers to them now.
    kaz_texture_delete_unused();
    KAZ_textureList.resize(2);
    KAZ_pathList.clear();
    return 0;
}
