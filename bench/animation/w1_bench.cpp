// Workload W1: sampling a 64-bone rig from keyframes and from bakes, blending, and the same work done
// by the literal form of the scripts (the tests' oracle) for a same-run ratio. The workload checks
// its answers when it is built, before anything is measured.
#include <benchmark/benchmark.h>

#include <functional>

#include "animation/kaz_animation.h"
#include "bench/animation/w1_workload.h"
#include "bench/support/instruction_zones.h"
#include "tests/animation/sampling_oracle.h"

namespace {

using kaz::bench::w1_workload;
using kaz::bench::W1Workload;

const W1Workload& w1 = w1_workload();
constexpr double kLinearClamped = 3;

std::vector<double> keyframe(int layer, long i) {
    return kaz_sample_create(w1.keyframeModel, layer, kLinearClamped, w1.times[std::size_t(i)]);
}

std::vector<double> baked_road(long i) {
    const double t = w1.times[std::size_t(i)];
    const std::vector<double> a = kaz_sample_create(w1.bakedModel, 0, kLinearClamped, t);
    const std::vector<double> b = kaz_sample_create(w1.bakedModel, 1, kLinearClamped, t);
    return kaz_sample_blend(a, b, w1.amount);
}

std::vector<double> literal_keyframe(long i) {
    return kaz_oracle::sample_create(w1.keyframeModel, 0, kLinearClamped, w1.times[std::size_t(i)]);
}

std::vector<double> literal_baked_road(long i) {
    const double t = w1.times[std::size_t(i)];
    const std::vector<double> a = kaz_oracle::sample_create(w1.bakedModel, 0, kLinearClamped, t);
    const std::vector<double> b = kaz_oracle::sample_create(w1.bakedModel, 1, kLinearClamped, t);
    return kaz_oracle::sample_blend(a, b, w1.amount);
}

// One operation per iteration, walking the 10,000 times.
void run(benchmark::State& state, const std::function<std::vector<double>(long)>& op) {
    long i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(op(i));
        if (++i == long(w1.times.size())) i = 0;
    }
}

void BM_W1_Keyframe(benchmark::State& state) {
    run(state, [](long i) { return keyframe(0, i); });
}
BENCHMARK(BM_W1_Keyframe);

void BM_W1_Keyframe_Literal(benchmark::State& state) {
    run(state, literal_keyframe);
}
BENCHMARK(BM_W1_Keyframe_Literal);

void BM_W1_BakedRoad(benchmark::State& state) {
    run(state, baked_road);
}
BENCHMARK(BM_W1_BakedRoad);

void BM_W1_BakedRoad_Literal(benchmark::State& state) {
    run(state, literal_baked_road);
}
BENCHMARK(BM_W1_BakedRoad_Literal);

void zones() {
    const long n = long(w1.times.size());
    const auto zone = [n](const char* label, const std::function<std::vector<double>(long)>& op) {
        kaz::bench::count_instructions(label, n, [&](long i) { benchmark::DoNotOptimize(op(i)); });
    };
    zone("W1 keyframe: kaz_sample_create", [](long i) { return keyframe(0, i); });
    zone("W1 keyframe: literal", literal_keyframe);
    zone("W1 baked road: 2 samples + blend", baked_road);
    zone("W1 baked road: literal", literal_baked_road);
}

}  // namespace

KAZ_BENCHMARK_MAIN(zones)
