// Segment cast and sphere avoidance on a generated level of some thousands of triangles, through the
// region tree (buffer and unpacked forms) against a loop over every triangle.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "collision/avoid_slope.h"
#include "collision/cast_ray.h"
#include "collision/region_tree_builder.h"
#include "collision/triangle_access.h"
#include "collision/triangle_nearest_point.h"
#include "model/globals.h"
#include "model/model_record.h"
#include "runtime/buffer.h"
#include "runtime/numeric.h"

namespace {

struct Level {
    std::vector<std::array<double, 9>> triangles;
    CollisionData data;
    int model = -1;
    std::vector<std::array<double, 12>> stored;  // for the loop over every triangle
    std::vector<std::array<double, 6>> segments;
    std::vector<std::array<double, 3>> spheres;

    Level() {
        // A 60 x 60 bumpy ground: 7200 triangles over 600 units.
        std::mt19937 rng(1);
        std::uniform_real_distribution<double> bump(0, 4), coord(0, 600), dir(-1, 1);
        const int n = 60;
        const double step = 10;
        std::vector<double> h((n + 1) * (n + 1));
        for (double& v : h) v = bump(rng);
        const auto at = [&](int i, int j) { return h[static_cast<std::size_t>(j * (n + 1) + i)]; };
        for (int j = 0; j < n; ++j) {
            for (int i = 0; i < n; ++i) {
                const double x0 = i * step, y0 = j * step, x1 = x0 + step, y1 = y0 + step;
                triangles.push_back({x0, y0, at(i, j), x1, y0, at(i + 1, j), x1, y1, at(i + 1, j + 1)});
                triangles.push_back({x0, y0, at(i, j), x1, y1, at(i + 1, j + 1), x0, y1, at(i, j + 1)});
            }
        }
        RegionTreeParams params;
        params.maxDepth = 6;
        params.maxTrianglesPerLeaf = 8;
        params.padding = 16;
        data = kaz_build_collision_data(triangles, params);
        KAZ_colTriBytes = 48;
        model = kaz__model_register();
        ModelRecord& r = *kaz_model_get(model);
        r.colTriBuffer = rt::buffer_create_from_bytes(data.triangles, rt::buffer_fixed);
        r.colRegionBuffer = rt::buffer_create_from_bytes(data.regions, rt::buffer_fixed);
        for (int i = 0; i < static_cast<int>(triangles.size()); ++i) {
            const kaz::RealArray t = kaz__collision_get_triangle_buffer(r.colTriBuffer, i);
            std::array<double, 12> a{};
            for (std::size_t k = 0; k < 12; ++k) a[k] = t[k];
            stored.push_back(a);
        }
        // Player-sized moves: a step of a few units, falling onto the ground.
        for (int i = 0; i < 256; ++i) {
            const double x = coord(rng), y = coord(rng), z = 6 + bump(rng);
            segments.push_back({x, y, z, x + dir(rng) * 5, y + dir(rng) * 5, z - 8});
            spheres.push_back({x, y, 2 + bump(rng)});
        }
    }
    ModelRecord& record() const { return *kaz_model_get(model); }
    void set_unpacked(bool on) const {
        if (on && !record().colTriGrid) kaz_collision_optimize(model);
        if (!on) {
            record().colTriGrid.reset();
            record().colRegionList.reset();
        }
    }
};

const Level& level() {
    static const Level l;
    return l;
}

void BM_CastRay(benchmark::State& state) {
    const Level& l = level();
    l.set_unpacked(state.range(0) != 0);
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& s = l.segments[i++ % l.segments.size()];
        benchmark::DoNotOptimize(kaz_collision_cast_ray(l.model, s[0], s[1], s[2], s[3], s[4], s[5]));
    }
}
BENCHMARK(BM_CastRay)->Arg(0)->Arg(1)->ArgName("unpacked");

// The cast's own tests over every triangle.
void BM_CastRayBruteForce(benchmark::State& state) {
    const Level& l = level();
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& seg = l.segments[i++ % l.segments.size()];
        double s[3] = {seg[0], seg[1], seg[2]}, e[3] = {seg[3], seg[4], seg[5]};
        for (const auto& t : l.stored) {
            const double den = rt::dot_product_3d(t[9], t[10], t[11], e[0] - s[0], e[1] - s[1], e[2] - s[2]);
            if (rt::equal(den, 0)) continue;
            const double tt =
                rt::dot_product_3d(t[9], t[10], t[11], t[0] - s[0], t[1] - s[1], t[2] - s[2]) / den;
            if (!rt::greater(tt, 0) || !rt::less(tt, 1)) continue;
            for (int k = 0; k < 3; ++k) e[k] = rt::lerp(s[k], e[k], tt);
        }
        benchmark::DoNotOptimize(e);
    }
}
BENCHMARK(BM_CastRayBruteForce);

void BM_AvoidSlope(benchmark::State& state) {
    const Level& l = level();
    l.set_unpacked(state.range(0) != 0);
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& c = l.spheres[i++ % l.spheres.size()];
        benchmark::DoNotOptimize(
            kaz_collision_avoid_slope(l.model, c[0], c[1], c[2], 8, 0, 0, 1, 0.75, 0.85));
    }
}
BENCHMARK(BM_AvoidSlope)->Arg(0)->Arg(1)->ArgName("unpacked");

// The contact test over every triangle.
void BM_AvoidBruteForce(benchmark::State& state) {
    const Level& l = level();
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& c = l.spheres[i++ % l.spheres.size()];
        int touched = 0;
        for (const auto& t : l.stored) {
            const TriangleNearestPoint p = kaz__collision_triangle_nearest_point(c, t);
            touched += p.offset[3] <= 8 ? 1 : 0;
        }
        benchmark::DoNotOptimize(touched);
    }
}
BENCHMARK(BM_AvoidBruteForce);

}  // namespace

BENCHMARK_MAIN();
