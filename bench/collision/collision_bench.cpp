// Workloads W2 and W3 (tools/workloads/level_workloads.h): segment casts and sphere queries on the
// 131,072-triangle level, the toolkit in both storage forms (as loaded in buffers, and after
// kaz_collision_optimize) against Bullet's BVH on the same queries in the same run. The level's
// collision data come from the toolkit's own region-tree builder (depth 8, 8 triangles a leaf,
// padding 8). Before measuring, every form's answers are checked against the workloads' figures.
//
// Google Benchmark runs each query alternately in batches with Bullet's on the same inputs and
// prints the time ratio (ours_per_Bullet); --instructions runs the callgrind zones, Bullet's as each
// workload's floor (scripts/bench-instructions kaz_collision_bench prints the ratios).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <kaz/collision/avoid.h>
#include <kaz/collision/avoid_slope.h>
#include <kaz/collision/cast_ray.h>
#include <kaz/collision/collision_optimize.h>
#include <kaz/collision/nearest_surface_point.h>
#include <kaz/collision/region_lookup.h>
#include <kaz/collision/region_tree_builder.h>
#include <kaz/collision/triangle_access.h>
#include <kaz/collision/triangle_nearest_point.h>
#include <kaz/model/globals.h>
#include <kaz/model/load_sections.h>
#include <kaz/model/model_record.h>
#include <kaz/runtime/buffer.h>
#include "bench/collision/bullet_level.h"
#include "bench/support/instruction_zones.h"
#include "tools/workloads/level_workloads.h"

namespace {

using kaz::bench::BulletLevel;
using kaz::bench::LevelMesh;
using kaz::bench::Segment;

// The toolkit's level: one model in each storage form.
struct Toolkit {
    CollisionData data;
    int buffered = -1, unpacked = -1;

    explicit Toolkit(const LevelMesh& mesh) {
        RegionTreeParams params;
        params.maxDepth = 8;
        params.maxTrianglesPerLeaf = 8;
        params.padding = 8;
        data = kaz_build_collision_data(mesh.triangles(), params);
        if (!data.error.empty()) {
            std::fprintf(stderr, "the level's collision data were not built: %s\n", data.error.c_str());
            std::exit(1);
        }
        KAZ_colTriBytes = 48;
        buffered = make_model();
        unpacked = make_model();
        kaz_collision_optimize(unpacked);
    }
    int make_model() const {
        const int id = kaz__model_register();
        ModelRecord& r = *kaz_model_get(id);
        r.loaded = true;
        r.colTriBuffer = rt::buffer_create_from_bytes(data.triangles, rt::buffer_fixed);
        r.colRegionBuffer = rt::buffer_create_from_bytes(data.regions, rt::buffer_fixed);
        // The cast's index, as the model's load makes it.
        kaz__index_collision_buffers(r);
        return id;
    }
};

// The casts raised by `by` units.
std::vector<Segment> raised(std::vector<Segment> casts, double by) {
    for (Segment& s : casts) {
        s.from[2] += by;
        s.to[2] += by;
    }
    return casts;
}

struct Workloads {
    LevelMesh mesh;
    std::vector<Segment> shortCasts = kaz::bench::w2_short_casts(mesh);
    // Beside the workloads: the short casts 150 units higher, far above every triangle, which the
    // buffer form must not walk twice for its read positions.
    std::vector<Segment> highCasts = raised(shortCasts, 150);
    std::vector<Segment> longCasts = kaz::bench::w2_long_casts();
    std::vector<std::array<double, 3>> spheres = kaz::bench::w3_spheres(mesh);
    Toolkit toolkit{mesh};
    BulletLevel bullet;

    Workloads() {
        bullet.set_mesh(mesh);
        bullet.build();
    }
};

Workloads& workloads();

kaz::RealArray our_cast(int model, const Segment& s) {
    return kaz_collision_cast_ray(model, s.from[0], s.from[1], s.from[2], s.to[0], s.to[1], s.to[2]);
}
kaz::RealArray our_avoid(int model, const std::array<double, 3>& c) {
    return kaz_collision_avoid(model, c[0], c[1], c[2], kaz::bench::kW3Radius, 0, 0, 1);
}
kaz::RealArray our_avoid_slope(int model, const std::array<double, 3>& c) {
    return kaz_collision_avoid_slope(model, c[0], c[1], c[2], kaz::bench::kW3Radius, 0, 0, 1, 0.75, 0.85);
}
double our_nearest_point(int model, const std::array<double, 3>& c) {
    NearestSurfacePoint out;
    kaz__model_find_nearest_point(model, c[0], c[1], c[2], out);
    return out.returnZ;
}

// The hit count and the sum of the hit fractions (the returned point's parameter along the segment).
struct CastAnswer {
    int hits = 0;
    double fractions = 0;
};
CastAnswer our_answer(int model, const std::vector<Segment>& casts) {
    // A miss returns the end as the cast computes it, relative to the region origin and back.
    const rt::Buffer regions = kaz_model_get(model)->colRegionBuffer;
    double origin[3];
    for (int k = 0; k < 3; ++k) origin[k] = rt::buffer_peek(regions, 4 + 4 * k, rt::buffer_f32);
    CastAnswer a;
    for (const Segment& s : casts) {
        const kaz::RealArray r = our_cast(model, s);
        bool missed = true;
        for (int k = 0; k < 3; ++k) missed = missed && r[k] == (s.to[k] - origin[k]) + origin[k];
        if (missed) continue;
        double along = 0, length = 0;
        for (int k = 0; k < 3; ++k) {
            along += (r[k] - s.from[k]) * (s.to[k] - s.from[k]);
            length += (s.to[k] - s.from[k]) * (s.to[k] - s.from[k]);
        }
        ++a.hits;
        a.fractions += along / length;
    }
    return a;
}
CastAnswer bullet_answer(const BulletLevel& bullet, const std::vector<Segment>& casts) {
    CastAnswer a;
    for (const Segment& s : casts) {
        const double f = bullet.cast(s);
        if (f < 0) continue;
        ++a.hits;
        a.fractions += f;
    }
    return a;
}

// The (sphere, triangle) pairs closer than the radius by the toolkit's own nearest point and its
// single-precision length. The padding holds every triangle within the radius of a centre in the
// centre's leaf.
long our_contacts(const Workloads& w) {
    const ModelRecord& r = *kaz_model_get(w.toolkit.unpacked);
    const std::vector<double>& list = *r.colRegionList;
    long n = 0;
    for (const auto& c : w.spheres) {
        const double p[3] = {c[0] - list[1], c[1] - list[2], c[2] - list[3]};
        for (const double t : kaz__collision_get_region(list, p[0], p[1], p[2])) {
            const TriangleNearestPoint near =
                kaz__collision_triangle_nearest_point(p, kaz__collision_get_triangle(*r.colTriGrid, t));
            if (near.offset[3] < kaz::bench::kW3Radius) ++n;
        }
    }
    return n;
}

void check(bool ok, const std::string& what) {
    std::fprintf(stderr, "%s %s\n", ok ? "  ok      " : "  MISMATCH", what.c_str());
    if (!ok) std::exit(1);
}

std::string figures(const CastAnswer& a) {
    char text[64];
    std::snprintf(text, sizeof text, "%d hits, fractions %.4f", a.hits, a.fractions);
    return text;
}

// The workloads' answers, from each storage form (and Bullet's, for comparison).
void check_answers(Workloads& w) {
    std::fprintf(stderr,
                 "Workload answers (W2: 4433 hits, 3424.7536; 1000 hits, 466.9563; W3: 119075 contacts):\n");
    const struct {
        const char* name;
        const std::vector<Segment>& casts;
        CastAnswer expected;
    } casts[] = {{"W2 short casts", w.shortCasts, {4433, 3424.7536}},
                 {"W2 long casts", w.longCasts, {1000, 466.9563}},
                 {"W2 short casts raised 150", w.highCasts, {0, 0}}};
    for (const auto& c : casts) {
        for (const int model : {w.toolkit.buffered, w.toolkit.unpacked}) {
            const CastAnswer a = our_answer(model, c.casts);
            check(a.hits == c.expected.hits && std::fabs(a.fractions - c.expected.fractions) < 5e-5,
                  std::string(c.name) +
                      (model == w.toolkit.buffered ? ", buffer form: " : ", unpacked form: ") + figures(a));
        }
        std::fprintf(stderr, "  Bullet     %s: %s\n", c.name,
                     figures(bullet_answer(w.bullet, c.casts)).c_str());
    }
    const long ours = our_contacts(w);
    check(ours == 119075, "W3 contacts by the toolkit's nearest point: " + std::to_string(ours));
    long theirs = 0;
    for (const auto& c : w.spheres) theirs += w.bullet.contacts(c);
    std::fprintf(stderr, "  Bullet     W3 contacts: %ld\n", theirs);
}

Workloads& workloads() {
    static Workloads* w = [] {
        auto* made = new Workloads;
        check_answers(*made);
        return made;
    }();
    return *w;
}

// Runs batches of our query and Bullet's on the same inputs alternately; the reported time is ours,
// and ours_per_Bullet the ratio of the two totals.
template <class Ours, class Peer>
void paired(benchmark::State& state, std::size_t count, Ours ours, Peer peer) {
    using Clock = std::chrono::steady_clock;
    constexpr std::size_t kBatch = 32;
    double ourTime = 0, peerTime = 0;
    std::size_t at = 0;
    for (auto _ : state) {
        const Clock::time_point t0 = Clock::now();
        for (std::size_t k = 0; k < kBatch; ++k) ours((at + k) % count);
        const Clock::time_point t1 = Clock::now();
        for (std::size_t k = 0; k < kBatch; ++k) peer((at + k) % count);
        const Clock::time_point t2 = Clock::now();
        ourTime += std::chrono::duration<double>(t1 - t0).count();
        peerTime += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count() / kBatch);
        at = (at + kBatch) % count;
    }
    state.counters["ours_per_Bullet"] = ourTime / peerTime;
}

int form_model(const benchmark::State& state) {
    return state.range(0) ? workloads().toolkit.unpacked : workloads().toolkit.buffered;
}

void BM_W2ShortCasts(benchmark::State& state) {
    Workloads& w = workloads();
    const int model = form_model(state);
    paired(
        state, w.shortCasts.size(),
        [&](std::size_t i) { benchmark::DoNotOptimize(our_cast(model, w.shortCasts[i])); },
        [&](std::size_t i) { benchmark::DoNotOptimize(w.bullet.cast(w.shortCasts[i])); });
}
BENCHMARK(BM_W2ShortCasts)->Arg(0)->Arg(1)->ArgName("unpacked")->UseManualTime();

void BM_W2LongCasts(benchmark::State& state) {
    Workloads& w = workloads();
    const int model = form_model(state);
    paired(
        state, w.longCasts.size(),
        [&](std::size_t i) { benchmark::DoNotOptimize(our_cast(model, w.longCasts[i])); },
        [&](std::size_t i) { benchmark::DoNotOptimize(w.bullet.cast(w.longCasts[i])); });
}
BENCHMARK(BM_W2LongCasts)->Arg(0)->Arg(1)->ArgName("unpacked")->UseManualTime();

void BM_W3Avoid(benchmark::State& state) {
    Workloads& w = workloads();
    const int model = form_model(state);
    paired(
        state, w.spheres.size(),
        [&](std::size_t i) { benchmark::DoNotOptimize(our_avoid(model, w.spheres[i])); },
        [&](std::size_t i) { benchmark::DoNotOptimize(w.bullet.contacts(w.spheres[i])); });
}
BENCHMARK(BM_W3Avoid)->Arg(0)->Arg(1)->ArgName("unpacked")->UseManualTime();

// Beside them, on the W3 spheres: the slope-aware avoidance (the demo's query) and the
// nearest-surface-point search, with the same contact test of Bullet's for scale.
void BM_W3AvoidSlope(benchmark::State& state) {
    Workloads& w = workloads();
    const int model = form_model(state);
    paired(
        state, w.spheres.size(),
        [&](std::size_t i) { benchmark::DoNotOptimize(our_avoid_slope(model, w.spheres[i])); },
        [&](std::size_t i) { benchmark::DoNotOptimize(w.bullet.contacts(w.spheres[i])); });
}
BENCHMARK(BM_W3AvoidSlope)->Arg(0)->Arg(1)->ArgName("unpacked")->UseManualTime();

void BM_W3NearestPoint(benchmark::State& state) {
    Workloads& w = workloads();
    const int model = form_model(state);
    paired(
        state, w.spheres.size(),
        [&](std::size_t i) { benchmark::DoNotOptimize(our_nearest_point(model, w.spheres[i])); },
        [&](std::size_t i) { benchmark::DoNotOptimize(w.bullet.contacts(w.spheres[i])); });
}
BENCHMARK(BM_W3NearestPoint)->Arg(0)->Arg(1)->ArgName("unpacked")->UseManualTime();

// One zone per workload, form and library, every query of the workload once. Bullet's zones are
// labelled as the floor, so that scripts/bench-instructions prints each form's ratio to Bullet.
void zones() {
    Workloads& w = workloads();
    using kaz::bench::count_instructions;
    const struct {
        const char* name;
        int model;
    } forms[] = {{"buffer", w.toolkit.buffered}, {"unpacked", w.toolkit.unpacked}};
    const auto size = [](const auto& v) { return static_cast<long>(v.size()); };
    const auto at = [](const auto& v, long i) -> const auto& {
        return v[static_cast<std::size_t>(i)];
    };
    count_instructions("W2 short casts: floor", size(w.shortCasts),
                       [&](long i) { benchmark::DoNotOptimize(w.bullet.cast(at(w.shortCasts, i))); });
    count_instructions("W2 long casts: floor", size(w.longCasts),
                       [&](long i) { benchmark::DoNotOptimize(w.bullet.cast(at(w.longCasts, i))); });
    count_instructions("W2 short casts raised 150: floor", size(w.highCasts),
                       [&](long i) { benchmark::DoNotOptimize(w.bullet.cast(at(w.highCasts, i))); });
    count_instructions("W3 spheres: floor", size(w.spheres),
                       [&](long i) { benchmark::DoNotOptimize(w.bullet.contacts(at(w.spheres, i))); });
    for (const auto& f : forms) {
        const std::string form = std::string(", ") + f.name;
        count_instructions("W2 short casts: ours" + form, size(w.shortCasts),
                           [&](long i) { benchmark::DoNotOptimize(our_cast(f.model, at(w.shortCasts, i))); });
        count_instructions("W2 long casts: ours" + form, size(w.longCasts),
                           [&](long i) { benchmark::DoNotOptimize(our_cast(f.model, at(w.longCasts, i))); });
        count_instructions("W3 spheres: ours avoid" + form, size(w.spheres),
                           [&](long i) { benchmark::DoNotOptimize(our_avoid(f.model, at(w.spheres, i))); });
        count_instructions("W3 spheres: ours avoid_slope" + form, size(w.spheres), [&](long i) {
            benchmark::DoNotOptimize(our_avoid_slope(f.model, at(w.spheres, i)));
        });
        count_instructions("W3 spheres: ours nearest point" + form, size(w.spheres), [&](long i) {
            benchmark::DoNotOptimize(our_nearest_point(f.model, at(w.spheres, i)));
        });
        count_instructions("W2 short casts raised 150: ours" + form, size(w.highCasts),
                           [&](long i) { benchmark::DoNotOptimize(our_cast(f.model, at(w.highCasts, i))); });
    }
}

}  // namespace

KAZ_BENCHMARK_MAIN(zones)
