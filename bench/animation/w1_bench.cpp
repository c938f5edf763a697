// Workload W1: sampling a 64-bone rig from keyframes and from bakes, blending, poses and samples
// from poses; each in its two forms (returning a new vector, writing into the caller's storage) and
// as the literal form of the scripts (the tests' oracle) did it, for a same-run ratio. The workload
// checks its answers when it is built, before anything is measured.
#include <benchmark/benchmark.h>

#include <functional>
#include <string>

#include <kaz/animation/kaz_animation.h>
#include "bench/animation/w1_workload.h"
#include "bench/support/instruction_zones.h"
#include "tests/animation/sampling_oracle.h"

namespace {

using kaz::bench::w1_workload;
using kaz::bench::W1Workload;

// Bound during static initialisation, which builds and checks the workload. It has to stay above
// `registered`, since objects in one source file are initialised from top to bottom and that one
// reads w1 through roads().
const W1Workload& w1 = w1_workload();
constexpr double kLinearClamped = 3, kQuadraticLooped = 0;
// 8 values for each of 64 bones and the two trailing ids: 514.
constexpr std::size_t kSampleValues = 8 * 64 + 2;

// Iteration counts may exceed the number of times, so the index starts over at the end; i must not
// be negative.
double time_at(long i) {
    return w1.times[static_cast<std::size_t>(i) % w1.times.size()];
}

// Inputs for the blends and the samples from poses, made before measuring: a few dozen keyframe
// samples and poses, used in turn.
struct Prepared {
    std::vector<std::vector<double>> a, b, poses;
};
const Prepared& prepared() {
    static const Prepared p = [] {
        Prepared p;
        for (long i = 0; i < 64; ++i) {
            // Entry i of both lists has the same time but a different animation, so a blend mixes
            // two layers at one moment.
            p.a.push_back(kaz_sample_create(w1.keyframeModel, 0, kLinearClamped, time_at(i)));
            p.b.push_back(kaz_sample_create(w1.keyframeModel, 1, kLinearClamped, time_at(i)));
            p.poses.push_back(kaz_pose_create(w1.keyframeModel, 0, kQuadraticLooped, time_at(i)));
        }
        return p;
    }();
    return p;
}
const std::vector<double>& prepared_a(long i) {
    // The 64 here and in the two functions below must match the number of entries that prepared()
    // makes.
    return prepared().a[static_cast<std::size_t>(i) % 64];
}
const std::vector<double>& prepared_b(long i) {
    return prepared().b[static_cast<std::size_t>(i) % 64];
}
const std::vector<double>& prepared_pose(long i) {
    return prepared().poses[static_cast<std::size_t>(i) % 64];
}

// The caller's storage of the span forms.
double g_out[kSampleValues], g_a[kSampleValues], g_b[kSampleValues];

struct Road {
    std::string label;
    // It takes a running index instead of a time, so that operations on times and on prepared
    // inputs share one signature.
    std::function<void(long)> op;  // one operation on the i-th input
};

template <class F>
std::function<void(long)> returning(F f) {
    // The returned vector is created and destroyed inside the operation, so its allocation counts
    // towards the cost.
    return [f](long i) { benchmark::DoNotOptimize(f(i)); };
}
template <class F>
std::function<void(long)> into_storage(F f) {
    return [f](long i) {
        benchmark::DoNotOptimize(f(i));
        // f's return value alone does not show the compiler that the arrays are read. This makes
        // it assume that memory is observed, so the writes into g_out, g_a and g_b are kept.
        benchmark::ClobberMemory();
    };
}

std::vector<Road> roads() {
    // Copied into locals so that the closures capture them by value: they outlive this call.
    const int keyed = w1.keyframeModel, baked = w1.bakedModel;
    const double amount = w1.amount;
    return {
        {"W1 keyframe: kaz_sample_create",
         returning([=](long i) { return kaz_sample_create(keyed, 0, kLinearClamped, time_at(i)); })},
        {"W1 keyframe: into storage", into_storage([=](long i) {
             // The extra argument selects the form that writes into g_out instead of returning a
             // new vector.
             return kaz_sample_create(keyed, 0, kLinearClamped, time_at(i), g_out);
         })},
        {"W1 keyframe: literal",
         returning([=](long i) { return kaz_oracle::sample_create(keyed, 0, kLinearClamped, time_at(i)); })},
        {"W1 keyframe quadratic looped: kaz_sample_create",
         returning([=](long i) { return kaz_sample_create(keyed, 0, kQuadraticLooped, time_at(i)); })},
        {"W1 keyframe quadratic looped: literal", returning([=](long i) {
             return kaz_oracle::sample_create(keyed, 0, kQuadraticLooped, time_at(i));
         })},
        {"W1 baked road: 2 samples + blend", returning([=](long i) {
             // This form creates three vectors per operation: two samples and their blend.
             return kaz_sample_blend(kaz_sample_create(baked, 0, kLinearClamped, time_at(i)),
                                     kaz_sample_create(baked, 1, kLinearClamped, time_at(i)), amount);
         })},
        {"W1 baked road: into storage", into_storage([=](long i) {
             // The two samples need separate arrays, because the blend reads both while it writes
             // the third.
             kaz_sample_create(baked, 0, kLinearClamped, time_at(i), g_a);
             kaz_sample_create(baked, 1, kLinearClamped, time_at(i), g_b);
             return kaz_sample_blend(g_a, g_b, amount, g_out);
         })},
        {"W1 baked road: literal", returning([=](long i) {
             // The same inputs go through the oracle, so the ratio to the two entries above
             // compares equal work.
             return kaz_oracle::sample_blend(kaz_oracle::sample_create(baked, 0, kLinearClamped, time_at(i)),
                                             kaz_oracle::sample_create(baked, 1, kLinearClamped, time_at(i)),
                                             amount);
         })},
        {"W1 kaz_sample_blend",
         returning([=](long i) { return kaz_sample_blend(prepared_a(i), prepared_b(i), amount); })},
        {"W1 kaz_sample_blend: into storage",
         into_storage([=](long i) { return kaz_sample_blend(prepared_a(i), prepared_b(i), amount, g_out); })},
        {"W1 kaz_sample_blend: literal",
         returning([=](long i) { return kaz_oracle::sample_blend(prepared_a(i), prepared_b(i), amount); })},
        {"W1 kaz_sample_blend_normalized", returning([=](long i) {
             return kaz_sample_blend_normalized(prepared_a(i), prepared_b(i), amount);
         })},
        {"W1 kaz_sample_blend_normalized: literal", returning([=](long i) {
             return kaz_oracle::sample_blend_normalized(prepared_a(i), prepared_b(i), amount);
         })},
        {"W1 kaz_pose_create",
         returning([=](long i) { return kaz_pose_create(keyed, 0, kQuadraticLooped, time_at(i)); })},
        {"W1 kaz_pose_create: literal",
         returning([=](long i) { return kaz_oracle::pose_create(keyed, 0, kQuadraticLooped, time_at(i)); })},
        {"W1 kaz_sample_create_from_pose",
         returning([=](long i) { return kaz_sample_create_from_pose(prepared_pose(i)); })},
        {"W1 kaz_sample_create_from_pose: into storage",
         into_storage([=](long i) { return kaz_sample_create_from_pose(prepared_pose(i), g_out); })},
        {"W1 kaz_sample_create_from_pose: literal",
         returning([=](long i) { return kaz_oracle::sample_create_from_pose(prepared_pose(i)); })},
    };
}

// Google Benchmark: one operation per iteration, walking the 10,000 times.
const bool registered = [] {
    // Runs before main, so that the benchmarks are registered by the time the library looks for
    // them. The list is a temporary that lives as long as the loop, hence each operation is moved
    // into the closure that keeps it.
    for (Road& road : roads()) {
        benchmark::RegisterBenchmark(road.label.c_str(), [op = std::move(road.op)](benchmark::State& state) {
            // Each run starts again at input 0, so repeated runs walk the inputs in the same
            // order.
            long i = 0;
            for (auto _ : state) op(i++);
        });
    }
    return true;
}();

void zones() {
    const long n = static_cast<long>(w1.times.size());
    // Makes the prepared inputs now. They are built on first use, and otherwise the first
    // operation that needs them would carry the cost of 192 samples and poses.
    prepared();
    // n equals the number of sample times, so one pass over n operations uses each time once.
    for (const Road& road : roads()) kaz::bench::count_instructions(road.label, n, road.op);
}

}  // namespace

KAZ_BENCHMARK_MAIN(zones)
