// libFuzzer entry: any byte string as an OBJ file, imported, then released. A crash, a sanitizer
// report or an exception is a finding, and so is an import of a short text that differs from the
// importer's literal form (tests/compiler/obj_import_literal.h) by one byte or one report; long texts
// are left to the fast form alone, since the literal one takes quadratic time on long lines.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <kaz/compiler/obj_import.h>
#include <kaz/model/init.h>
#include <kaz/runtime/buffer.h>
#include <kaz/runtime/files.h>
#include <kaz/runtime/gpu/headless.h>
#include <kaz/runtime/gpu/vertex.h>
#include <kaz/runtime/report.h>
#include "tests/compiler/obj_import_literal.h"

namespace {

constexpr std::size_t kComparedBytes = 4096;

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

// The vertex bytes and the reports of one import; the buffer is released.
template <class Import>
std::pair<std::vector<std::uint8_t>, std::vector<std::string>> imported(Import&& import,
                                                                        const std::string& path) {
    rt::LogCapture log;
    const rt::VertexBuffer vb = import(path);
    const rt::Buffer bytes = rt::buffer_create_from_vertex_buffer(vb, rt::buffer_fixed, 1);
    const auto span = rt::buffer_bytes(bytes);
    std::pair<std::vector<std::uint8_t>, std::vector<std::string>> out{{span.begin(), span.end()}, {}};
    rt::buffer_delete(bytes);
    rt::vertex_delete_buffer(vb);
    for (const rt::LogEntry& entry : log.entries()) out.second.push_back(entry.text);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = set_up();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (size > kComparedBytes) {
        rt::LogCapture quiet;
        rt::vertex_delete_buffer(kaz_model_load_obj_obsolete(path));
    } else if (imported(kaz_model_load_obj_obsolete, path) != imported(kaz_test::obj_import_literal, path)) {
        std::fprintf(stderr, "the import differs from its literal form\n");
        std::abort();
    }
    return 0;
}
