#pragma once
// Interpolation of arrays and the quadratic curve of keyframes and paths.
#include <vector>

#include "math/real_array.h"

// Entry by entry lerp(A[i], B[i], t) over the shorter length, followed by the rest of the longer
// array (B when the lengths are equal); the result has max(|A|, |B|) entries. Any lengths (an empty
// array gives a copy of the other). t is not clamped. A and B are not changed. Returns a std::vector
// because the lengths are the caller's; kaz::RealArray{result} turns a matrix-sized one back.
std::vector<double> kaz_array_lerp(kaz::Reals A, kaz::Reals B, double t);

// The uniform quadratic B-spline segment over the control values a, b, c at t:
// ((1-t)² (a+b) + t² (b+c)) / 2 + 2t(1-t) b. (a+b)/2 at t = 0, (b+c)/2 at t = 1; consecutive segments
// join with equal value and slope. t is not clamped.
double kaz_quadratic_bezier(double a, double b, double c, double t);
