// libFuzzer entry: any byte string as an OBJ file, imported, then released. A crash, a sanitizer
// report or an exception is a finding.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "compiler/obj_import.h"
#include "model/init.h"
#include "runtime/files.h"
#include "runtime/gpu/headless.h"
#include "runtime/gpu/vertex.h"
#include "runtime/report.h"

namespace {

std::string set_up() {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("kaz-obj-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root);
    rt::set_working_directory(root.string() + "/");
    rt::set_save_directory(root.string() + "/");
    rt::gpu_headless_for_test();
    kaz_init();
    return (root / "input.obj").string();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = set_up();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    rt::LogCapture quiet;
    rt::vertex_delete_buffer(kaz_model_load_obj_obsolete(path));
    return 0;
}
