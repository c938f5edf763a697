// One library's side of one level workload in a process of its own, so that no other library's data
// share the caches: scripts/bench-cast runs it in alternating rounds pinned to one CPU and takes the
// ratios. Prints one JSON line on stdout: the median wall time per query over timed passes (after one
// warm-up pass, whose answers are checked against the workload's figures: a mismatch exits 1), the
// set-up times and the resident memory at each step.
//
//   kaz_cast_solo --library=bullet|buffer|unpacked --workload=short|long|hot|w3avoid|w3slope|high
//                 [--scale=1|4|16] [--seconds=S] [--passes=N] [--prepare]
//
// Workloads (tools/workloads/level_workloads.h): W2 short casts (10,000), W2 long casts (1,000), hot
// (the first 64 short casts, 160 times over), W3 spheres through kaz_collision_avoid or
// kaz_collision_avoid_slope (Bullet: contactTest with a sphere), high (the short casts raised 150, far
// above every triangle). The level is the W2 terrain over [0, 2048]^2 with 256 x 256 quads (scale 1),
// 512 x 512 (scale 4) or 1024 x 1024 (scale 16); the queries are the same at every scale.
//
// The toolkit reads its level as a user would: a .kaz model file holding the collision data (region
// tree depth 8, 7 or 6 by scale, 8 triangles a leaf, padding 8), written once under the build folder's
// bench/workloads (or $KAZ_BENCH_WORKLOADS), loaded with kaz_model_load after kaz_init on a headless
// context. "buffer" casts on the loaded buffers, "unpacked" calls kaz_collision_optimize first.
// Bullet's level is a btBvhTriangleMeshShape of the same float vertices in a btCollisionWorld.
//
// Memory is the resident set (/proc/self/statm) after malloc_trim(0): at start (context, kaz_init or
// Bullet's world made, queries generated), with the level's data in memory (toolkit: the model file's
// bytes, read whole; Bullet: the vertex and index arrays), after kaz_model_load (rss_loaded_mb: the
// file's bytes freed, the two collision buffers and the cast index held) and after set-up (toolkit: the
// load and the first query, after kaz_collision_optimize for the unpacked form; Bullet: the BVH built
// and the first query). added_mb is set-up minus level: the cast index and whatever else set-up keeps;
// for the unpacked form beyond_grid_mb also takes off the grid and list (their vectors' sizes).
// peak_mb is the process's VmHWM.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <kaz/collision/avoid.h>
#include <kaz/collision/avoid_slope.h>
#include <kaz/collision/cast_ray.h>
#include <kaz/collision/collision_optimize.h>
#include <kaz/collision/region_tree_builder.h>
#include <kaz/model/init.h>
#include <kaz/model/model_load.h>
#include <kaz/model/model_record.h>
#include <kaz/runtime/buffer.h>
#include <kaz/runtime/gpu/context.h>
#include "bench/collision/bullet_level.h"
#include "bench/support/workload_files.h"
#include "bench/support/workload_random.h"
#include "tools/model_writer/model_file_writer.h"
#include "tools/workloads/level_workloads.h"

namespace {

using Clock = std::chrono::steady_clock;
using kaz::bench::Segment;
using Centre = std::array<double, 3>;

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "kaz_cast_solo: %s\n", what.c_str());
    std::exit(2);
}

double ms_since(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// The resident set in MB after handing freed memory back, and the process's peak.
double rss_mb() {
    malloc_trim(0);
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1e6;
}
double peak_mb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) * 1024 / 1e6;
    }
    return 0;
}

// --- the level --------------------------------------------------------------------------------

struct Scale {
    int scale, quads, depth;
};
constexpr Scale kScales[] = {{1, 256, 8}, {4, 512, 7}, {16, 1024, 6}};
constexpr int kLeaf = 8;
constexpr double kPadding = 8;

// The level's model file, written when missing. Returns its path.
std::string level_file(const Scale& s) {
    const std::string path = kaz::bench::workload_path("cast_level_q" + std::to_string(s.quads) + "_depth" +
                                                       std::to_string(s.depth) + "_leaf8_pad8.kaz");
    kaz::bench::ensure_workload_file(path, 0, [&](std::FILE* out) {
        const Clock::time_point t0 = Clock::now();
        RegionTreeParams params;
        params.maxDepth = s.depth;
        params.maxTrianglesPerLeaf = kLeaf;
        params.padding = kPadding;
        const CollisionData data =
            kaz_build_collision_data(kaz::bench::LevelMesh(s.quads).triangles(), params);
        if (!data.error.empty()) fail("the builder refused the level: " + data.error);
        std::fprintf(stderr, "built the collision data of %zu triangles: %zu region values, %.0f ms\n",
                     data.triangles.size() / 48, data.regions.size() / 4, ms_since(t0));
        kaz_writer::ModelFile model;
        model.colTriangles = data.triangles;
        model.colRegions = data.regions;
        const kaz_writer::WrittenFile file = kaz_writer::write_model_file(model);
        std::fwrite(file.bytes.data(), 1, file.bytes.size(), out);
    });
    return path;
}

// --- the workloads ----------------------------------------------------------------------------

enum class Kind { casts, avoid, slope };

struct Workload {
    Kind kind = Kind::casts;
    std::vector<Segment> casts;
    std::vector<Centre> spheres;
    std::size_t size() const { return kind == Kind::casts ? casts.size() : spheres.size(); }
};

constexpr int kHotCasts = 64, kHotRepeats = 160;

Workload make_workload(const std::string& name) {
    const kaz::bench::LevelMesh mesh;
    Workload w;
    if (name == "short" || name == "hot" || name == "high") {
        w.casts = kaz::bench::w2_short_casts(mesh);
        if (name == "hot") {
            std::vector<Segment> hot;
            for (int r = 0; r < kHotRepeats; ++r)
                hot.insert(hot.end(), w.casts.begin(), w.casts.begin() + kHotCasts);
            w.casts = hot;
        }
        if (name == "high") {
            for (Segment& s : w.casts) s.from[2] += 150, s.to[2] += 150;
        }
    } else if (name == "long") {
        w.casts = kaz::bench::w2_long_casts();
    } else if (name == "w3avoid" || name == "w3slope") {
        w.kind = name == "w3avoid" ? Kind::avoid : Kind::slope;
        w.spheres = kaz::bench::w3_spheres(mesh);
    } else {
        fail("no workload " + name);
    }
    return w;
}

// What a workload's answers are checked by: casts, the hits and the sum of their fractions along
// the segment; spheres, the count of spheres pushed and the sum of the pushes' x + y + z (Bullet: the
// spheres in contact and the sum of their contacts).
struct Answer {
    long count = 0;
    double sum = 0;
};

struct Expected {
    int scale;
    const char* workload;
    Answer toolkit, bullet;
};
// Scale 1 has the workloads' own figures (W3: Bullet's contacts; the toolkit's pushes are its
// answers today). The finer levels' are the toolkit's answers today, which both forms give bit for
// bit and must keep; Bullet's single-precision fractions are checked to a looser tolerance.
// clang-format off
constexpr Expected kExpected[] = {
    {1, "short", {4433, 3424.7536}, {4433, 3424.7536}},
    {1, "long", {1000, 466.9563}, {1000, 466.9563}},
    {1, "high", {0, 0}, {0, 0}},
    {1, "w3avoid", {10000, 81228.081236}, {10000, 119076}},
    {1, "w3slope", {10000, 55798.969360}, {10000, 119076}},
    {4, "short", {4440, 3431.002038}, {4440, 3431.002038}},
    {4, "long", {1000, 466.420729}, {1000, 466.420729}},
    {4, "high", {0, 0}, {0, 0}},
    {4, "w3avoid", {10000, 133230.524060}, {10000, 326311}},
    {4, "w3slope", {10000, 55929.210102}, {10000, 326311}},
    {16, "short", {4442, 3432.797506}, {4442, 3432.797506}},
    {16, "long", {1000, 466.405715}, {1000, 466.405715}},
    {16, "high", {0, 0}, {0, 0}},
    {16, "w3avoid", {10000, 146313.301045}, {10000, 1034779}},
    {16, "w3slope", {10000, 55854.016975}, {10000, 1034779}},
};
// clang-format on
constexpr double kToolkitTolerance = 5e-5, kBulletTolerance = 1e-3;

// --- the libraries ------------------------------------------------------------------------------

struct Figures {
    double readMs = -1, loadMs = -1, firstMs = -1, optimizeMs = -1, buildMs = -1;
    double rssStart = 0, rssBytes = -1, rssLevel = 0, rssLoaded = -1, rssSetup = 0, gridListMb = -1;
    long triangles = 0, regionValues = 0;
};

// One library's level: the query, and the answer of a query (fraction or -1; spheres: push or NaN).
struct Side {
    std::function<void(std::size_t)> run;       // the query alone, for the timed passes
    std::function<double(std::size_t)> answer;  // the query and what its answer counts as
};

// Bullet's level at a scale: the mesh's arrays in memory (rssLevel), then the BVH built (buildMs).
void load_bullet(kaz::bench::BulletLevel& level, const Scale& s, Figures& f) {
    level.set_mesh(kaz::bench::LevelMesh(s.quads));
    f.triangles = level.triangles();
    f.rssLevel = rss_mb();
    const Clock::time_point t0 = Clock::now();
    level.build();
    f.buildMs = ms_since(t0);
}

Side bullet_side(kaz::bench::BulletLevel& level, const Workload& w) {
    if (w.kind == Kind::casts) {
        return {[&level, &w](std::size_t i) { benchmark::DoNotOptimize(level.cast(w.casts[i])); },
                [&level, &w](std::size_t i) { return level.cast(w.casts[i]); }};
    }
    return {[&level, &w](std::size_t i) { benchmark::DoNotOptimize(level.contacts(w.spheres[i])); },
            [&level, &w](std::size_t i) {
                const int touching = level.contacts(w.spheres[i]);
                return touching > 0 ? static_cast<double>(touching) : std::nan("");
            }};
}

struct ToolkitLevel {
    int model = -1;
    double origin[3] = {};

    void load(const std::string& path, bool unpack, Figures& f, const std::function<void()>& first) {
        {
            const Clock::time_point t0 = Clock::now();
            const kaz::bench::FileBytes bytes = kaz::bench::read_whole_file(path);
            f.readMs = ms_since(t0);
            f.rssBytes = rss_mb();
        }
        malloc_trim(0);
        const Clock::time_point t0 = Clock::now();
        model = kaz_model_load(path);
        f.loadMs = ms_since(t0);
        const ModelRecord* r = kaz_model_get(model);
        if (!r || !r->loaded || rt::buffer_get_size(r->colRegionBuffer) <= 0) fail("cannot load " + path);
        f.triangles = rt::buffer_get_size(r->colTriBuffer) / 48;
        f.regionValues = rt::buffer_get_size(r->colRegionBuffer) / 4;
        // A miss returns the end as the cast computes it, relative to the region origin and back.
        for (int k = 0; k < 3; ++k)
            origin[k] = rt::buffer_peek(r->colRegionBuffer, 4 + 4 * k, rt::buffer_f32);
        // The level's data are what the file's bytes took; what the load keeps beyond them (the cast
        // index, made here) counts as set-up.
        f.rssLevel = f.rssBytes;
        f.rssLoaded = rss_mb();
        if (unpack) {
            const Clock::time_point t1 = Clock::now();
            kaz_collision_optimize(model);
            f.optimizeMs = ms_since(t1);
            r = kaz_model_get(model);
            f.gridListMb = static_cast<double>(r->colTriGrid->size() * sizeof(std::array<double, 12>) +
                                               r->colRegionList->size() * sizeof(double)) /
                           1e6;
        }
        const Clock::time_point t2 = Clock::now();
        first();
        f.firstMs = ms_since(t2);
    }
    kaz::RealArray cast(const Segment& s) const {
        return kaz_collision_cast_ray(model, s.from[0], s.from[1], s.from[2], s.to[0], s.to[1], s.to[2]);
    }
    double fraction(const Segment& s) const {
        const kaz::RealArray r = cast(s);
        bool missed = true;
        for (std::size_t k = 0; k < 3; ++k) missed = missed && r[k] == (s.to[k] - origin[k]) + origin[k];
        if (missed) return -1;
        double along = 0, length = 0;
        for (std::size_t k = 0; k < 3; ++k) {
            along += (r[k] - s.from[k]) * (s.to[k] - s.from[k]);
            length += (s.to[k] - s.from[k]) * (s.to[k] - s.from[k]);
        }
        return along / length;
    }
    kaz::RealArray sphere(Kind kind, const Centre& c) const {
        if (kind == Kind::avoid)
            return kaz_collision_avoid(model, c[0], c[1], c[2], kaz::bench::kW3Radius, 0, 0, 1);
        return kaz_collision_avoid_slope(model, c[0], c[1], c[2], kaz::bench::kW3Radius, 0, 0, 1, 0.75, 0.85);
    }
    Side side(const Workload& w) const {
        if (w.kind == Kind::casts) {
            return {[this, &w](std::size_t i) { benchmark::DoNotOptimize(cast(w.casts[i])); },
                    [this, &w](std::size_t i) { return fraction(w.casts[i]); }};
        }
        return {[this, &w](std::size_t i) { benchmark::DoNotOptimize(sphere(w.kind, w.spheres[i])); },
                [this, &w](std::size_t i) {
                    const kaz::RealArray r = sphere(w.kind, w.spheres[i]);
                    const Centre& c = w.spheres[i];
                    return r[6] != 0 ? (r[0] - c[0]) + (r[1] - c[1]) + (r[2] - c[2]) : std::nan("");
                }};
    }
};

// The answers of one pass, query by query, and what they add up to.
std::vector<double> answers(const Side& side, std::size_t n) {
    std::vector<double> out(n);
    for (std::size_t i = 0; i < n; ++i) out[i] = side.answer(i);
    return out;
}
Answer total(const std::vector<double>& answers, bool casts) {
    Answer a;
    for (const double v : answers) {
        if (casts ? v < 0 : std::isnan(v)) continue;
        ++a.count;
        a.sum += v;
    }
    return a;
}

std::string option(int argc, char** argv, const std::string& name, const std::string& fallback) {
    const std::string prefix = "--" + name + "=";
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], prefix.c_str(), prefix.size()) == 0) return argv[i] + prefix.size();
    }
    return fallback;
}
bool flag(int argc, char** argv, const std::string& name) {
    for (int i = 1; i < argc; ++i) {
        if (argv[i] == "--" + name) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string library = option(argc, argv, "library", "");
    const std::string workloadName = option(argc, argv, "workload", "short");
    const int scaleValue = std::atoi(option(argc, argv, "scale", "1").c_str());
    const double seconds = std::atof(option(argc, argv, "seconds", "2").c_str());
    const int passesWanted = std::atoi(option(argc, argv, "passes", "0").c_str());
    const Scale* scale = nullptr;
    for (const Scale& s : kScales) scale = s.scale == scaleValue ? &s : scale;
    if (!scale) fail("--scale takes 1, 4 or 16");
    const bool bullet = library == "bullet", unpacked = library == "unpacked";
    if (!bullet && !unpacked && library != "buffer") fail("--library takes bullet, buffer or unpacked");
    if (flag(argc, argv, "prepare")) {
        if (!bullet) std::printf("%s\n", level_file(*scale).c_str());
        return 0;
    }
    const std::string path = bullet ? "" : level_file(*scale);

    const double rssExec = rss_mb();
    const Workload workload = make_workload(workloadName);
    const std::size_t n = workload.size();
    Figures f;
    kaz::bench::BulletLevel bulletLevel;
    ToolkitLevel toolkitLevel;
    Side side;
    std::vector<double> firstAnswers;
    if (bullet) {
        f.rssStart = rss_mb();
        load_bullet(bulletLevel, *scale, f);
        side = bullet_side(bulletLevel, workload);
        const Clock::time_point t0 = Clock::now();
        side.run(0);
        f.firstMs = ms_since(t0);
    } else {
        if (!rt::gpu_open_headless()) fail("no headless context");
        kaz_init();
        f.rssStart = rss_mb();
        side = toolkitLevel.side(workload);
        toolkitLevel.load(path, unpacked, f, [&] { side.run(0); });
    }
    f.rssSetup = rss_mb();

    // The warm-up pass gives the answers; then the timed passes.
    const Clock::time_point w0 = Clock::now();
    const std::vector<double> warm = answers(side, n);
    const double warmSeconds = std::chrono::duration<double>(Clock::now() - w0).count();
    const int passes = passesWanted > 0
                           ? passesWanted
                           : std::clamp(static_cast<int>(seconds / std::max(warmSeconds, 1e-6)), 7, 2000);
    std::vector<double> ns(static_cast<std::size_t>(passes));
    for (double& t : ns) {
        const Clock::time_point t0 = Clock::now();
        for (std::size_t i = 0; i < n; ++i) side.run(i);
        t = std::chrono::duration<double, std::nano>(Clock::now() - t0).count() / static_cast<double>(n);
    }
    std::vector<double> sorted = ns;
    std::sort(sorted.begin(), sorted.end());
    const double median = passes % 2 ? sorted[sorted.size() / 2]
                                     : (sorted[sorted.size() / 2 - 1] + sorted[sorted.size() / 2]) / 2;

    // The checks, after the timing: the hot set's answers must be the short casts' own.
    const bool casts = workload.kind == Kind::casts;
    const Answer got = total(warm, casts);
    std::string check = "ok", expected = "none";
    for (const Expected& e : kExpected) {
        if (e.scale != scale->scale || workloadName != e.workload) continue;
        const Answer& want = bullet ? e.bullet : e.toolkit;
        char text[80];
        std::snprintf(text, sizeof text, "%ld %.6f", want.count, want.sum);
        expected = text;
        if (got.count != want.count ||
            std::fabs(got.sum - want.sum) > (bullet ? kBulletTolerance : kToolkitTolerance))
            check = "MISMATCH";
    }
    if (workloadName == "hot") {
        const Workload shortCasts = make_workload("short");
        const Side shortSide = bullet ? bullet_side(bulletLevel, shortCasts) : toolkitLevel.side(shortCasts);
        const std::vector<double> all = answers(shortSide, shortCasts.size());
        for (std::size_t i = 0; i < n; ++i) {
            if (warm[i] != all[i % kHotCasts]) check = "MISMATCH";
        }
        expected = "the short casts' own";
    }

    std::printf(
        "{\"library\": \"%s\", \"workload\": \"%s\", \"scale\": %d, \"queries\": %zu, \"passes\": %d, "
        "\"ns_per_op\": %.2f, \"ns_min\": %.2f, \"ns_max\": %.2f, \"count\": %ld, \"sum\": %.6f, "
        "\"expected\": \"%s\", \"check\": \"%s\", \"triangles\": %ld, \"region_values\": %ld, "
        "\"read_ms\": %.2f, \"load_ms\": %.2f, \"first_ms\": %.3f, \"optimize_ms\": %.2f, \"build_ms\": "
        "%.2f, "
        "\"rss_exec_mb\": %.2f, \"rss_start_mb\": %.2f, \"rss_bytes_mb\": %.2f, \"rss_level_mb\": %.2f, "
        "\"rss_loaded_mb\": %.2f, \"rss_setup_mb\": %.2f, \"level_mb\": %.2f, \"added_mb\": %.2f, "
        "\"grid_list_mb\": %.2f, "
        "\"beyond_grid_mb\": %.2f, \"peak_mb\": %.2f}\n",
        library.c_str(), workloadName.c_str(), scale->scale, n, passes, median, sorted.front(), sorted.back(),
        got.count, got.sum, expected.c_str(), check.c_str(), f.triangles, f.regionValues, f.readMs, f.loadMs,
        f.firstMs, f.optimizeMs, f.buildMs, rssExec, f.rssStart, f.rssBytes, f.rssLevel, f.rssLoaded,
        f.rssSetup, f.rssLevel - f.rssStart, f.rssSetup - f.rssLevel, f.gridListMb,
        f.gridListMb >= 0 ? f.rssSetup - f.rssLevel - f.gridListMb : -1, peak_mb());
    if (check != "ok") {
        std::fprintf(stderr, "kaz_cast_solo: %s %s answers %ld, %.6f, not %s\n", library.c_str(),
                     workloadName.c_str(), got.count, got.sum, expected.c_str());
        return 1;
    }
    return 0;
}
