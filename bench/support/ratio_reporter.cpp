/*
 * Collects one time per benchmark while the console output runs as usual, then prints ratios
 * between them. The ratios callback runs after the benchmarks, when the times are complete.
 */
#include "bench/support/ratio_reporter.h"

#include <cstdio>

#include "bench/support/instruction_zones.h"

namespace kaz::bench {

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    // Keyed by the function name and its arguments; with repetitions, the median stands for them.
    for (const Run& run : runs) {
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        if (run.run_type == Run::RT_Aggregate && !median) continue;
        const std::string key =
            run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args);
        // Without a median the latest run stands. Repetitions of 10, 11 and 14 leave 14 until the
        // median aggregate replaces it with 11, and later plain runs no longer overwrite that.
        if (median || !medians_.contains(key)) times_[key] = run.GetAdjustedRealTime();
        if (median) medians_.insert(key);
    }
}

void RatioReporter::print_ratio(const std::string& what, const std::string& numerator,
                                const std::string& denominator) const {
    const auto n = times_.find(numerator), d = times_.find(denominator);
    // A benchmark left out by a filter has no entry, and a zero time cannot be a divisor. Times
    // are in each benchmark's own unit, so both sides need the same one.
    if (n == times_.end() || d == times_.end() || d->second <= 0) return;
    std::printf("%s: %s / %s = %.2f\n", what.c_str(), numerator.c_str(), denominator.c_str(),
                n->second / d->second);
}

int benchmark_main_with_ratios(int argc, char** argv, void (*zones)(), void (*ratios)(const RatioReporter&)) {
    if (run_zones_if_asked(argc, argv, zones)) return 0;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    ratios(reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace kaz::bench
