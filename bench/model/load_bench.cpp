// kaz_model_load of a large model (16 submodels of 131,072 triangles, 277 MB) with its vertex buffers
// uploaded, against the floor: one read of the whole file and one upload of the same byte counts,
// each ended by glFinish. The ratio is printed at the end (run with --benchmark_repetitions=6
// --benchmark_enable_random_interleaving=true: wall times on a shared machine vary from run to run);
// the instruction zones take a model of the same shape with 2,048 triangles a submodel.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <kaz/model/destroy.h>
#include <kaz/model/init.h>
#include <kaz/model/model_load.h>
#include <kaz/model/model_record.h>
#include <kaz/runtime/files.h>
#include <kaz/runtime/gpu/context.h>
#include <kaz/runtime/gpu/vertex.h>
#include <kaz/runtime/report.h>
#include "bench/support/instruction_zones.h"
#include "bench/support/ratio_reporter.h"
#include "bench/support/workload_files.h"
#include "bench/support/workload_random.h"
#include "tools/model_writer/model_file_writer.h"

namespace {

// Before any benchmark runs, so that every road pays for the memory it writes.
[[maybe_unused]] const bool kFreshMemory = (kaz::bench::use_fresh_memory_for_large_blocks(), true);

constexpr int kSubmodels = 16;
constexpr int kLargeQuads = 256;  // 131,072 triangles a submodel
constexpr int kZoneQuads = 32;    // 2,048

// A grid of quads x quads cells of the level terrain, its cell scaled so that every grid covers the
// same ground, shifted to its tile of a 4 x 4 layout.
kaz_writer::Bytes terrain_vertices(int quads, int tile) {
    const double cell = 2048.0 / quads;
    const double x0 = 2048.0 * (tile % 4), y0 = 2048.0 * (tile / 4);
    auto vertex = [&](int i, int j) {
        kaz_writer::FileVertex v;
        const double x = x0 + cell * i, y = y0 + cell * j;
        v.position = {float(x), float(y), float(kaz::bench::terrain_height(x, y))};
        v.uv = {float(double(i) / quads), float(double(j) / quads)};
        return v;
    };
    std::vector<kaz_writer::FileVertex> vertices;
    vertices.reserve(static_cast<std::size_t>(quads) * quads * 6);
    for (int j = 0; j < quads; ++j) {
        for (int i = 0; i < quads; ++i) {
            for (const auto& [a, b] : {std::pair{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}})
                vertices.push_back(vertex(i + a, j + b));
        }
    }
    return kaz_writer::vertex_bytes(vertices);
}

// A compiled model (its buffers are frozen at load) with one material and no textures.
std::string model_file(int quads) {
    const std::string path = kaz::bench::workload_path("terrain_tiles_" + std::to_string(quads) + ".kaz");
    kaz_writer::ModelFile model;
    model.compiledFlag = 1;
    model.materials.push_back({.name = "Ground", .type = 1});
    kaz::bench::ensure_workload_file(path, 0, [&](std::FILE* out) {
        for (int s = 0; s < kSubmodels; ++s)
            model.submodels.push_back({.vertices = terrain_vertices(quads, s),
                                       .material = "Ground",
                                       .texture = "Page",
                                       .normalMap = "Page"});
        const kaz_writer::WrittenFile file = kaz_writer::write_model_file(model);
        std::fwrite(file.bytes.data(), 1, file.bytes.size(), out);
    });
    return path;
}

// Where each submodel's vertex bytes stand in the file: the floor uploads the same byte counts.
struct VertexRange {
    std::size_t offset, size;
};
std::vector<VertexRange> vertex_ranges(const std::string& path) {
    const kaz::bench::FileBytes file = kaz::bench::read_whole_file(path);
    auto u32 = [&](std::size_t at) {
        std::uint32_t v;
        std::memcpy(&v, file.data.get() + at, 4);
        return std::size_t{v};
    };
    std::vector<VertexRange> ranges;
    std::size_t at = u32(30);
    for (int s = 0; s < file.data[63]; ++s) {
        const std::size_t bytes = u32(at);
        ranges.push_back({at + 4, bytes});
        at += 4 + bytes;
        for (int name = 0; name < 3; ++name) at += std::strlen(file.data.get() + at) + 1;
        at += 1 + 4 + 4;  // visibility and two empty reserved lists
    }
    return ranges;
}

struct ScratchFolder {
    std::filesystem::path root = std::filesystem::temp_directory_path() / "kaz_model_load_bench";
    ScratchFolder() {
        std::filesystem::create_directories(root);
        rt::set_working_directory(root.string() + "/");
        rt::set_save_directory(root.string() + "/");
        rt::gpu_open_headless(64, 64);
        kaz_init();
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
};

void toolkit() {
    static ScratchFolder folder;
}

int load_with_toolkit(const std::string& path) {
    rt::LogCapture quiet;
    const int id = kaz_model_load(path);
    for (const rt::VertexBuffer vb : kaz_model_get(id)->vBuff) rt::vertex_upload(vb);
    glFinish();
    return id;
}

std::vector<GLuint> load_floor(const std::string& path, const std::vector<VertexRange>& ranges) {
    const kaz::bench::FileBytes file = kaz::bench::read_whole_file(path);
    std::vector<GLuint> buffers(ranges.size());
    glCreateBuffers(static_cast<GLsizei>(buffers.size()), buffers.data());
    for (std::size_t s = 0; s < ranges.size(); ++s)
        glNamedBufferData(buffers[s], static_cast<GLsizeiptr>(ranges[s].size),
                          file.data.get() + ranges[s].offset, GL_STATIC_DRAW);
    glFinish();
    return buffers;
}

void release_floor(std::vector<GLuint>& buffers) {
    glDeleteBuffers(static_cast<GLsizei>(buffers.size()), buffers.data());
    glFinish();
}

void BM_Load_Floor(benchmark::State& state) {
    toolkit();
    const std::string path = model_file(kLargeQuads);
    const std::vector<VertexRange> ranges = vertex_ranges(path);
    for (auto _ : state) {
        std::vector<GLuint> buffers = load_floor(path, ranges);
        state.PauseTiming();
        release_floor(buffers);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Load_Floor)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Load_Kaz(benchmark::State& state) {
    toolkit();
    const std::string path = model_file(kLargeQuads);
    for (auto _ : state) {
        const int id = load_with_toolkit(path);
        state.PauseTiming();
        const rt::LogCapture quiet;
        kaz_model_destroy(id);
        glFinish();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Load_Kaz)->Unit(benchmark::kMillisecond)->UseRealTime();

void ratios(const kaz::bench::RatioReporter& r) {
    r.print_ratio("load of 16 x 131,072 triangles with upload, toolkit over the floor", "BM_Load_Kaz",
                  "BM_Load_Floor");
}

void instruction_zones() {
    toolkit();
    const std::string path = model_file(kZoneQuads);
    const std::vector<VertexRange> ranges = vertex_ranges(path);
    std::vector<GLuint> buffers;
    kaz::bench::count_instructions("load 16 x 2,048 triangles: floor", 1,
                                   [&](long) { buffers = load_floor(path, ranges); });
    release_floor(buffers);
    int id = -1;
    kaz::bench::count_instructions("load 16 x 2,048 triangles: kaz_model_load + upload", 1,
                                   [&](long) { id = load_with_toolkit(path); });
    const rt::LogCapture quiet;
    kaz_model_destroy(id);
}

}  // namespace

KAZ_BENCHMARK_MAIN_WITH_RATIOS(instruction_zones, ratios)
