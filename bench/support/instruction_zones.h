// Instruction counts for the benchmarks. Wall time on a shared machine is noisy; callgrind's count of
// executed instructions is not. A benchmark program built with KAZ_BENCHMARK_MAIN runs Google
// Benchmark as usual, and with `--instructions[=FILTER]` instead runs its zones once each: every zone
// turns callgrind's collection on around `ops` operations and dumps the count under its label.
// scripts/bench-instructions runs the programs under callgrind and prints instructions per operation.
#pragma once

#include <valgrind/callgrind.h>

#include <cstdio>
#include <string>
#include <string_view>

namespace kaz::bench {

// The zone filter of this run (a zone runs when its label contains it); empty runs every zone.
std::string& zone_filter();

// Counts `ops` calls of body(i), i = 0 .. ops-1, under `label`. Set-up belongs outside the body.
template <class Body>
void count_instructions(std::string_view label, long ops, Body&& body) {
    if (label.find(zone_filter()) == std::string_view::npos) return;
    const std::string tag = std::string(label) + "|" + std::to_string(ops);
    CALLGRIND_ZERO_STATS;
    CALLGRIND_TOGGLE_COLLECT;
    for (long i = 0; i < ops; ++i) body(i);
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_DUMP_STATS_AT(tag.c_str());
    if (!RUNNING_ON_VALGRIND)
        std::printf("zone %s ran (counts need scripts/bench-instructions)\n", tag.c_str());
}

// With `--instructions[=FILTER]` among the arguments: runs the zones and gives true.
bool run_zones_if_asked(int argc, char** argv, void (*zones)());

// The program's main: Google Benchmark, or the instruction zones with `--instructions[=FILTER]`.
int benchmark_main(int argc, char** argv, void (*zones)());

}  // namespace kaz::bench

#define KAZ_BENCHMARK_MAIN(zones)                             \
    int main(int argc, char** argv) {                         \
        return kaz::bench::benchmark_main(argc, argv, zones); \
    }
