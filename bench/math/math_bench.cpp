// The math on the skinning and drawing paths: run by hand, never by the tests.
#include <benchmark/benchmark.h>

#include <kaz/math/dualquat.h>
#include <kaz/math/matrix.h>
#include <kaz/math/vector.h>
#include "bench/support/instruction_zones.h"

namespace {

// Both axes, (0.6, 0, 0.8) and (0, 1, 0), have length 1.
const kaz::RealArray kA = kaz_dualquat_create(0.7, 0.6, 0, 0.8, 1, 2, 3);
const kaz::RealArray kB = kaz_dualquat_create(-1.9, 0, 1, 0, -4, 5, 0.5);

void BM_DualquatMultiply(benchmark::State& state) {
    kaz::RealArray q = kA;
    for (auto _ : state) {
        // Each product is the next one's input, so no pass can be dropped or computed ahead of the
        // loop.
        q = kaz_dualquat_multiply(q, kB);
        benchmark::DoNotOptimize(q);
    }
}
BENCHMARK(BM_DualquatMultiply);

void BM_DualquatNormalize(benchmark::State& state) {
    // A blend of two different rotations is generally not of unit length, which leaves the
    // normalization something to correct.
    kaz::RealArray q = kaz_dualquat_lerp(kA, kB, 0.3);
    for (auto _ : state) {
        // Makes the compiler assume q may have changed, or it could compute the constant result
        // once outside the loop.
        benchmark::DoNotOptimize(q);
        benchmark::DoNotOptimize(kaz_dualquat_normalize(q));
    }
}
BENCHMARK(BM_DualquatNormalize);

void BM_VectorNormalize(benchmark::State& state) {
    // Length 13, from 9 + 16 + 144 = 169.
    kaz::RealArray v{3, -4, 12};
    for (auto _ : state) {
        benchmark::DoNotOptimize(v);
        benchmark::DoNotOptimize(kaz_vector_normalize(v));
    }
}
BENCHMARK(BM_VectorNormalize);

void BM_MatrixFromDualquat(benchmark::State& state) {
    kaz::RealArray q = kA;
    for (auto _ : state) {
        benchmark::DoNotOptimize(q);
        benchmark::DoNotOptimize(kaz_matrix_create_from_dualquat(q));
    }
}
BENCHMARK(BM_MatrixFromDualquat);

void instruction_zones() {
    // Shared by both zones: the second normalizes whatever the multiplications left here, so
    // swapping them changes its input.
    kaz::RealArray q = kA;
    kaz::bench::count_instructions("dualquat multiply", 10000, [&](long) {
        q = kaz_dualquat_multiply(q, kB);
        benchmark::DoNotOptimize(q);
    });
    kaz::bench::count_instructions("dualquat normalize", 10000, [&](long) {
        benchmark::DoNotOptimize(q);
        benchmark::DoNotOptimize(kaz_dualquat_normalize(q));
    });
}

}  // namespace

KAZ_BENCHMARK_MAIN(instruction_zones)
