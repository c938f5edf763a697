#pragma once
// Interpolation of arrays and the quadratic curve of keyframes and paths.
#include <vector>

#include <kaz/math/real_array.h>
#include <kaz/runtime/numeric.h>

// Entry by entry lerp(A[i], B[i], t) over the shorter length, followed by the rest of the longer
// array (B when the lengths are equal); the result has max(|A|, |B|) entries. Any lengths (an empty
// array gives a copy of the other). t is not clamped. A and B are not changed. Returns a std::vector
// because the lengths are the caller's; kaz::RealArray{result} turns a matrix-sized one back.
std::vector<double> kaz_array_lerp(kaz::Reals A, kaz::Reals B, double t);

// The uniform quadratic B-spline segment over the control values a, b, c at t:
// ((1-t)² (a+b) + t² (b+c)) / 2 + 2t(1-t) b. (a+b)/2 at t = 0, (b+c)/2 at t = 1; consecutive segments
// join with equal value and slope. t is not clamped.
double kaz_quadratic_bezier(double a, double b, double c, double t);

namespace kaz::kernel {

// kaz_quadratic_bezier's factors of t, formed once for curves that share a t (every value of a
// keyframe): sqr(1 - t), sqr(t) and (2 t)(1 - t).
struct BezierWeights {
    explicit BezierWeights(double t) : s(rt::sqr(1 - t)), u(rt::sqr(t)), m((2 * t) * (1 - t)) {}
    double s, u, m;
};

// kaz_quadratic_bezier(a, b, c, t) for the weights of t: the same operations in the same order.
inline double quadratic_bezier(double a, double b, double c, const BezierWeights& w) {
    return (w.s * (a + b) + w.u * (b + c)) / 2 + w.m * b;
}

}  // namespace kaz::kernel
