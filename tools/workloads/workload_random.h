// The benchmark workloads' random numbers and terrain, defined exactly so that every generator (and
// the peers' harnesses) sees the same inputs.
#pragma once

#include <cmath>
#include <cstdint>
#include <random>

namespace kaz::bench {

// A double in [0, 1) from 53 random bits: 27 from one draw, 26 from the next.
inline double u01(std::mt19937& g) {
    const std::uint32_t a = g() >> 5, b = g() >> 6;
    return (a * 67108864.0 + b) / 9007199254740992.0;
}

inline double uniform(std::mt19937& g, double lo, double hi) {
    return lo + (hi - lo) * u01(g);
}

// The terrain height of the level workloads.
inline double terrain_height(double x, double y) {
    return 40 * std::sin(x / 97) * std::cos(y / 131) + 10 * std::sin(x / 23);
}

}  // namespace kaz::bench
