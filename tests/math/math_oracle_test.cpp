// The rewritten math scripts against their literal form (math_oracle.h), bit for bit, on random
// inputs: unit and scaled values, zeros of both signs, tiny, huge, infinite and NaN entries, and
// arguments longer or shorter than a script reads.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include <kaz/math/dualquat.h>
#include <kaz/math/dualquat_kernel.h>
#include <kaz/math/dualquat_kernel_avx2.h>
#include <kaz/math/interpolate.h>
#include <kaz/math/quat.h>
#include <kaz/math/simd_roads.h>
#include <kaz/runtime/report.h>
#include "tests/math/math_oracle.h"

namespace {

using kaz::RealArray;
using kaz::Reals;

// Every element the same double, bit for bit; any NaN matches any NaN (the compiler may swap the
// operands of a product, and with them which NaN comes out).
::testing::AssertionResult SameBits(Reals got, Reals want) {
    if (got.size() != want.size()) return ::testing::AssertionFailure() << "length " << got.size();
    for (std::size_t i = 0; i < got.size(); ++i) {
        if (std::isnan(got[i]) && std::isnan(want[i])) continue;
        // Comparing the bits tells 0.0 from -0.0, which == would call equal, and allows no
        // rounding difference.
        if (std::bit_cast<std::uint64_t>(got[i]) != std::bit_cast<std::uint64_t>(want[i]))
            return ::testing::AssertionFailure() << "element " << i << ": " << got[i] << ", want " << want[i];
    }
    return ::testing::AssertionSuccess();
}

// Draws test numbers from a generator fixed by its seed. A failure prints the seed, and the same
// seed and order of calls give the same inputs again.
class Entries {
  public:
    explicit Entries(unsigned seed) : engine_(seed) {}
    double value() {
        const double u = std::uniform_real_distribution<double>(-1, 1)(engine_);
        // Cases 0 to 7 take about 8 of 20 draws for special values; the others give ordinary
        // numbers between -3 and 3.
        switch (engine_() % 20) {
            case 0:
                return 0.0;
            case 1:
                return -0.0;
            case 2:
                return 1.0;
            case 3:
                return u * 1e-12;
            case 4:
                // Large enough that the product of two such values can overflow to infinity.
                return u * 1e300;
            case 5:
                return std::numeric_limits<double>::infinity();
            case 6:
                return std::numeric_limits<double>::quiet_NaN();
            case 7:
                // Below the smallest normal double, about 2.2e-308, so this is a subnormal number;
                // flushing it to zero would show in the bits.
                return 4e-320;
            default:
                return u * 3;
        }
    }
    // Mostly 8 entries, sometimes more, fewer or none.
    std::vector<double> array() {
        // Half of the slots are 8. Lengths 9 and 16 test that extra entries are ignored, and 3 and
        // 0 are short even for a quaternion.
        const std::size_t sizes[] = {8, 8, 8, 8, 8, 9, 16, 4, 3, 0};
        std::vector<double> a(sizes[engine_() % 10]);
        for (double& v : a) v = value();
        return a;
    }

  private:
    std::mt19937 engine_;
};

// The result and the reports of a call.
struct Logged {
    RealArray value;
    std::vector<rt::LogEntry> log;
};
template <class F>
Logged run(F&& call) {
    // The capture has to exist before the call and be read before it goes out of scope.
    rt::LogCapture capture;
    RealArray value = call();
    return {value, capture.entries()};
}

// Runs both forms, each under its own capture, and compares the reports before the values. The
// counts are compared first so that the loop stays inside both logs.
template <class F, class G>
::testing::AssertionResult Same(F&& fast, G&& literal) {
    const Logged got = run(fast), want = run(literal);
    if (got.log.size() != want.log.size()) return ::testing::AssertionFailure() << "report count";
    for (std::size_t i = 0; i < got.log.size(); ++i)
        if (got.log[i].text != want.log[i].text) return ::testing::AssertionFailure() << got.log[i].text;
    return SameBits(got.value, want.value);
}

TEST(MathMatchesOracle, DualquatAndQuatScripts) {
    for (unsigned seed = 0; seed < 20000; ++seed) {
        Entries e(seed);
        // A is drawn before B from the same generator, so swapping them would change what a seed
        // means.
        const std::vector<double> A = e.array(), B = e.array();
        ASSERT_TRUE(Same([&] { return kaz_dualquat_multiply(A, B); },
                         [&] { return kaz_oracle::dualquat_multiply(A, B); }))
            << seed;
        ASSERT_TRUE(
            Same([&] { return kaz_quat_multiply(A, B); }, [&] { return kaz_oracle::quat_multiply(A, B); }))
            << seed;
        ASSERT_TRUE(Same([&] { return kaz_dualquat_normalize(A); },
                         [&] { return kaz_oracle::dualquat_normalize(A); }))
            << seed;
    }
}

#if defined(__x86_64__)
// The attribute lets this one function use AVX2 while the rest of the program is built without it.
// Call it only after kaz::avx2_road() has said yes.
__attribute__((target("avx2"))) void multiply_avx2(const double* A, const double* B, double* out) {
    kaz::kernel::avx2::dualquat_multiply(A, B, out);
}
__attribute__((target("avx2"))) void normalize_avx2(double* Q) {
    kaz::kernel::avx2::dualquat_unit(Q, kaz::kernel::normalize_short);
}

TEST(MathMatchesOracle, Avx2DualquatScripts) {
    // Leaves before any AVX2 instruction can run, as one would crash on a processor without them.
    if (!kaz::avx2_road()) GTEST_SKIP() << "no AVX2 on this processor";
    for (unsigned seed = 0; seed < 20000; ++seed) {
        Entries e(seed);
        // Exactly 8 entries here: the kernels take bare pointers and get no length they could
        // check.
        std::vector<double> A(8), B(8);
        for (double& v : A) v = e.value();
        for (double& v : B) v = e.value();
        std::vector<double> out(8);
        multiply_avx2(A.data(), B.data(), out.data());
        ASSERT_TRUE(SameBits(out, kaz_oracle::dualquat_multiply(A, B))) << seed;
        // The result may be written over either factor.
        for (const bool left : {true, false}) {
            // Fresh copies for each round, because the product overwrites one of its factors and
            // the oracle still needs A and B as they were.
            std::vector<double> L = A, R = B;
            multiply_avx2(L.data(), R.data(), left ? L.data() : R.data());
            ASSERT_TRUE(SameBits(left ? L : R, kaz_oracle::dualquat_multiply(A, B))) << seed;
        }
        // The kernel works in place, so it gets a copy and A stays as the oracle's input.
        std::vector<double> unit = A;
        normalize_avx2(unit.data());
        ASSERT_TRUE(SameBits(unit, kaz_oracle::dualquat_normalize(A))) << seed;
    }
}
#endif

TEST(MathMatchesOracle, QuadraticBezier) {
    for (unsigned seed = 0; seed < 20000; ++seed) {
        Entries e(seed);
        // For two seeds in three an ordinary value / 3 + 0.5 puts t between -0.5 and 1.5, around
        // the curve's own range. The remaining seeds take t unscaled.
        const double a = e.value(), b = e.value(), c = e.value(),
                     t = seed % 3 ? e.value() / 3 + 0.5 : e.value();
        const double got = kaz_quadratic_bezier(a, b, c, t), want = kaz_oracle::quadratic_bezier(a, b, c, t);
        // Views each number as an array of one entry, so the same bitwise and NaN rules apply.
        ASSERT_TRUE(SameBits(Reals(&got, 1), Reals(&want, 1))) << seed;
    }
}

}  // namespace
