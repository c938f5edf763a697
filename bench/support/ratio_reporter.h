// Ratios of wall times measured in the same run: a benchmark program keeps every run's real time per
// iteration and prints the toolkit's time over its floor's or peer's at the end.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace kaz::bench {

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override;
    // "what: numerator / denominator = ratio", nothing when either did not run. Names are the
    // benchmark's function name and its arguments ("BM_Read", "BM_Line/1024").
    void print_ratio(const std::string& what, const std::string& numerator,
                     const std::string& denominator) const;

  private:
    std::map<std::string, double> times_;  // real time per iteration
    std::set<std::string> medians_;
};

// The program's main: Google Benchmark with the ratio reporter, then ratios(reporter); or the
// instruction zones with `--instructions[=FILTER]`.
int benchmark_main_with_ratios(int argc, char** argv, void (*zones)(), void (*ratios)(const RatioReporter&));

}  // namespace kaz::bench

#define KAZ_BENCHMARK_MAIN_WITH_RATIOS(zones, ratios)                             \
    int main(int argc, char** argv) {                                             \
        return kaz::bench::benchmark_main_with_ratios(argc, argv, zones, ratios); \
    }
