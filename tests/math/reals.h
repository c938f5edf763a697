#pragma once
// Comparisons of arrays of reals for the math tests, and a fixed-seed source of random inputs.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <random>
#include <sstream>

#include <kaz/math/dualquat.h>
#include <kaz/math/real_array.h>

namespace kaz_test {

inline std::string describe(kaz::Reals values) {
    std::ostringstream out;
    out.precision(17);
    out << "[";
    for (std::size_t i = 0; i < values.size(); ++i) out << (i ? ", " : "") << values[i];
    out << "]";
    return out.str();
}

// Same length and every entry within tolerance (0: exactly equal; -0 equals 0).
inline ::testing::AssertionResult RealsNear(kaz::Reals actual, kaz::Reals expected, double tolerance) {
    bool same = actual.size() == expected.size();
    for (std::size_t i = 0; same && i < actual.size(); ++i) {
        same = tolerance == 0 ? actual[i] == expected[i] : std::fabs(actual[i] - expected[i]) <= tolerance;
    }
    if (same) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << describe(actual) << " differs from " << describe(expected)
                                         << " (tolerance " << tolerance << ")";
}

inline ::testing::AssertionResult RealsEq(kaz::Reals actual, kaz::Reals expected) {
    return RealsNear(actual, expected, 0);
}
inline ::testing::AssertionResult RealsEq(kaz::Reals actual, std::initializer_list<double> expected) {
    return RealsNear(actual, kaz::Reals(expected.begin(), expected.size()), 0);
}
inline ::testing::AssertionResult RealsNear(kaz::Reals actual, std::initializer_list<double> expected,
                                            double tolerance) {
    return RealsNear(actual, kaz::Reals(expected.begin(), expected.size()), tolerance);
}

// Every entry with its sign flipped (-Q is the same rotation or rigid transform as Q).
inline kaz::RealArray negated(kaz::RealArray values) {
    for (double& e : values) e = -e;
    return values;
}

// Deterministic random inputs for the property tests.
class Random {
  public:
    explicit Random(unsigned seed = 20240601) : engine_(seed) {}
    double uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(engine_); }
    kaz::RealArray vector(double range = 10) {
        return {uniform(-range, range), uniform(-range, range), uniform(-range, range)};
    }
    // A unit axis, away from zero length.
    kaz::RealArray axis() {
        for (;;) {
            const kaz::RealArray v = vector(1);
            const double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
            if (l > 0.1) return {v[0] / l, v[1] / l, v[2] / l};
        }
    }
    // A unit rigid transform: a turn of up to maxAngle radians either way about a random axis, then
    // a random move.
    kaz::RealArray rigid(double maxAngle) {
        const kaz::RealArray a = axis(), t = vector();
        return kaz_dualquat_normalize(
            kaz_dualquat_create(uniform(-maxAngle, maxAngle), a[0], a[1], a[2], t[0], t[1], t[2]));
    }

  private:
    std::mt19937 engine_;
};

inline constexpr double kPi = 3.14159265358979323846;
inline const double kSqrtHalf = std::sqrt(0.5);

}  // namespace kaz_test
