#pragma once
// Seeded random rigs, animations, times and modes for comparing the sampling road with its literal
// oracle (sampling_oracle.h), and a bit-for-bit comparison of the results.
#include <gtest/gtest.h>

#include <random>
#include <span>
#include <string>
#include <vector>

#include <kaz/model/model_record.h>
#include "tests/animation/rig_fixture.h"

namespace kaz_test {

// Same length and every element the same double, bit for bit (-0 is not 0); any NaN matches any NaN,
// since the compiler may swap the operands of a product and so pick the other NaN.
::testing::AssertionResult SameBits(std::span<const double> got, std::span<const double> want);

class RandomRig {
  public:
    explicit RandomRig(unsigned seed) : engine_(seed) {}

    double u01() { return std::uniform_real_distribution<double>(0, 1)(engine_); }
    double uniform(double lo, double hi) { return lo + (hi - lo) * u01(); }
    int below(int n) { return static_cast<int>(engine_() % static_cast<unsigned>(n)); }
    bool chance(double p) { return u01() < p; }
    template <class T>
    T pick(std::initializer_list<T> values) {
        return values.begin()[below(static_cast<int>(values.size()))];
    }

    // A unit rigid motion.
    DQ rigid();
    // A key value: mostly unit rigid motions, sometimes scaled, near zero, exactly zero, with signed
    // zeros, or (when `wild`) holding an infinity or a NaN.
    DQ key_value(bool wild);
    // A bone count: small, the workload's 64, or more.
    int bone_count();
    // Bind poses: all identity (also with -0 entries), all random, or a mix with scaled, zero or wild
    // bones; parents mostly earlier bones, sometimes a later one, the bone itself or no bone at all.
    std::vector<BindBone> bind_pose(int bones);
    // Key times: 0 first or not, ascending, sometimes equal or closer than the tolerance, sometimes
    // reaching 1, rarely out of order; values from key_value.
    AnimationEntry animation(int bones, int keys, bool wild);
    int key_count();
    // A sample time: random, a key's own time or a midpoint, the ends and just past them, whole numbers,
    // negatives, large values, NaN and infinities.
    double time(const std::vector<double>& keyTimes);
    // An interpolation mode: 0 to 3, near them, fractions, negatives, NaN.
    double mode();
    // A blend amount: inside 0..1, its ends, outside, NaN.
    double amount();

  private:
    std::mt19937 engine_;
};

}  // namespace kaz_test
