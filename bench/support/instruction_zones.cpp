/*
 * Chooses between instruction zones and ordinary benchmarks from the command line. The zone check
 * comes before Google Benchmark parses the arguments, which would otherwise report the flag as
 * unrecognized.
 */
#include "bench/support/instruction_zones.h"

#include <benchmark/benchmark.h>

#include <cstring>

std::string& kaz::bench::zone_filter() {
    static std::string filter;
    return filter;
}

bool kaz::bench::run_zones_if_asked(int argc, char** argv, void (*zones)()) {
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--instructions") == 0 || std::strncmp(arg, "--instructions=", 15) == 0) {
            // The bare flag is 14 characters long, so arg[14] is either '=' or the terminator.
            zone_filter() = arg[14] == '=' ? arg + 15 : "";
            zones();
            return true;
        }
    }
    return false;
}

int kaz::bench::benchmark_main(int argc, char** argv, void (*zones)()) {
    if (run_zones_if_asked(argc, argv, zones)) return 0;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
