// The OBJ importer against its floor, reading the whole file, and against Assimp, on the W4 terrain
// (2.1 M triangles, 220 MB; the file is written once and checked against the workload's SHA-256),
// and on files whose one face line is 1, 10 and 100 MB long, each against its own floor (reading it
// and writing its vertices once): a linear import takes ten times as long for ten times the line.
// Ratios are printed at the end. Wall times on a shared machine vary from run to run: run with
// --benchmark_repetitions=6 --benchmark_enable_random_interleaving=true. The instruction zones take
// a terrain of the same shape with 1/64 of its triangles, and the 1 MB line.
#include <assimp/cimport.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include <kaz/compiler/obj_import.h>
#include <kaz/model/init.h>
#include <kaz/runtime/files.h>
#include <kaz/runtime/gpu/context.h>
#include <kaz/runtime/gpu/vertex.h>
#include <kaz/runtime/report.h>
#include "bench/compiler/obj_workloads.h"
#include "bench/support/instruction_zones.h"
#include "bench/support/ratio_reporter.h"
#include "bench/support/workload_files.h"

namespace {

// Before any benchmark runs, so that every road pays for the memory it writes.
[[maybe_unused]] const bool kFreshMemory = (kaz::bench::use_fresh_memory_for_large_blocks(), true);

constexpr std::size_t k1MB = std::size_t{1} << 20;
constexpr int kZoneQuads = 128;

// kaz_init makes its output folder under the working directory: a scratch folder keeps it out of
// wherever the benchmark runs.
struct Toolkit {
    std::filesystem::path root = std::filesystem::temp_directory_path() / "kaz_obj_import_bench";
    Toolkit() {
        std::filesystem::create_directories(root);
        rt::set_working_directory(root.string() + "/");
        rt::set_save_directory(root.string() + "/");
        rt::gpu_open_headless(64, 64);
        kaz_init();
    }
    ~Toolkit() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
};

void toolkit() {
    static Toolkit t;
}

const std::string& w4_file() {
    static const std::string path = [] {
        const std::string p = kaz::bench::workload_path("w4_terrain.obj");
        kaz::bench::ensure_workload_file(p, kaz::bench::kW4Bytes, [](std::FILE* out) {
            kaz::bench::write_obj_terrain(out, kaz::bench::kW4Quads, kaz::bench::kW4Cell);
        });
        const kaz::bench::FileBytes bytes = kaz::bench::read_whole_file(p);
        if (kaz::bench::sha256_hex(bytes.data.get(), bytes.size) != kaz::bench::kW4Sha256) {
            std::fprintf(stderr, "%s is not the W4 file; delete it to have it written again\n", p.c_str());
            std::exit(1);
        }
        return p;
    }();
    return path;
}

std::string long_face_file(std::size_t lineBytes) {
    const std::string p =
        kaz::bench::workload_path("face_line_" + std::to_string(lineBytes >> 20) + "mb.obj");
    kaz::bench::ensure_workload_file(
        p, 0, [&](std::FILE* out) { kaz::bench::write_obj_long_face(out, lineBytes); });
    return p;
}

std::string zone_terrain_file() {
    const std::string p = kaz::bench::workload_path("terrain_128.obj");
    kaz::bench::ensure_workload_file(p, 0, [](std::FILE* out) {
        kaz::bench::write_obj_terrain(out, kZoneQuads, kaz::bench::kW4Cell * 8);
    });
    return p;
}

void import_with_toolkit(const std::string& path) {
    rt::LogCapture quiet;
    const rt::VertexBuffer vb = kaz_model_load_obj_obsolete(path);
    benchmark::DoNotOptimize(rt::vertex_get_buffer_size(vb));
    rt::vertex_delete_buffer(vb);
}

void import_with_assimp(const std::string& path) {
    const aiScene* scene = aiImportFile(path.c_str(), aiProcess_Triangulate);
    if (scene == nullptr) {
        std::fprintf(stderr, "Assimp: %s\n", aiGetErrorString());
        std::exit(1);
    }
    benchmark::DoNotOptimize(scene->mNumMeshes);
    aiReleaseImport(scene);
}

void read_floor(const std::string& path) {
    const kaz::bench::FileBytes bytes = kaz::bench::read_whole_file(path);
    benchmark::DoNotOptimize(bytes.data[bytes.size / 2]);
}

void BM_W4_ReadFile(benchmark::State& state) {
    const std::string& path = w4_file();
    for (auto _ : state) read_floor(path);
}
BENCHMARK(BM_W4_ReadFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_W4_Kaz(benchmark::State& state) {
    toolkit();
    const std::string& path = w4_file();
    for (auto _ : state) import_with_toolkit(path);
}
BENCHMARK(BM_W4_Kaz)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_W4_Assimp(benchmark::State& state) {
    const std::string& path = w4_file();
    for (auto _ : state) import_with_assimp(path);
}
BENCHMARK(BM_W4_Assimp)->Unit(benchmark::kMillisecond)->UseRealTime();

// The bytes of the vertices an import of the file makes, found once by importing it.
std::size_t vertex_bytes_of(const std::string& path) {
    static std::map<std::string, std::size_t> known;
    if (!known.contains(path)) {
        toolkit();
        rt::LogCapture quiet;
        const rt::VertexBuffer vb = kaz_model_load_obj_obsolete(path);
        known[path] = static_cast<std::size_t>(rt::vertex_get_buffer_size(vb));
        rt::vertex_delete_buffer(vb);
    }
    return known[path];
}

// What no import of the file can go below: reading it, and writing its vertices once into memory of
// their own (a 100 MB face line makes more than a gigabyte of them).
void line_floor(const std::string& path, std::size_t vertexBytes) {
    read_floor(path);
    const std::unique_ptr<std::uint8_t[]> vertices(new std::uint8_t[vertexBytes]);
    std::memset(vertices.get(), 0, vertexBytes);
    benchmark::DoNotOptimize(vertices[vertexBytes / 2]);
}

void BM_FaceLine(benchmark::State& state) {
    toolkit();
    const std::string path = long_face_file(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) import_with_toolkit(path);
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FaceLine)
    ->Arg(k1MB)
    ->Arg(10 * k1MB)
    ->Arg(100 * k1MB)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_FaceLineFloor(benchmark::State& state) {
    const std::string path = long_face_file(static_cast<std::size_t>(state.range(0)));
    const std::size_t vertexBytes = vertex_bytes_of(path);
    for (auto _ : state) line_floor(path, vertexBytes);
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FaceLineFloor)
    ->Arg(k1MB)
    ->Arg(10 * k1MB)
    ->Arg(100 * k1MB)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void ratios(const kaz::bench::RatioReporter& r) {
    r.print_ratio("W4 import, toolkit over the file read", "BM_W4_Kaz", "BM_W4_ReadFile");
    r.print_ratio("W4 import, Assimp over the file read", "BM_W4_Assimp", "BM_W4_ReadFile");
    r.print_ratio("W4 import, toolkit over Assimp", "BM_W4_Kaz", "BM_W4_Assimp");
    const auto line = [](std::size_t mb) { return "BM_FaceLine/" + std::to_string(mb * k1MB); };
    const auto floor = [](std::size_t mb) { return "BM_FaceLineFloor/" + std::to_string(mb * k1MB); };
    r.print_ratio("face line of 1 MB, toolkit over its floor", line(1), floor(1));
    r.print_ratio("face line of 100 MB, toolkit over its floor", line(100), floor(100));
    r.print_ratio("face line, 10 MB over 1 MB (linear: 10)", line(10), line(1));
    r.print_ratio("face line, 100 MB over 10 MB (linear: 10)", line(100), line(10));
}

void instruction_zones() {
    toolkit();
    const std::string terrain = zone_terrain_file();
    kaz::bench::count_instructions("obj 128x128 terrain: file read", 1, [&](long) { read_floor(terrain); });
    kaz::bench::count_instructions("obj 128x128 terrain: kaz import", 1,
                                   [&](long) { import_with_toolkit(terrain); });
    kaz::bench::count_instructions("obj 128x128 terrain: Assimp", 1,
                                   [&](long) { import_with_assimp(terrain); });
    const std::string line = long_face_file(k1MB);
    kaz::bench::count_instructions("obj face line of 1 MB: kaz import", 1,
                                   [&](long) { import_with_toolkit(line); });
}

}  // namespace

KAZ_BENCHMARK_MAIN_WITH_RATIOS(instruction_zones, ratios)
