#pragma once
// Which keyframes a time falls between, and how far: the key search that poses and samples share.
//
// Quadratic modes give three keys (kA, kB, kC) and the curve parameter V of the quadratic B-spline
// segment whose control values are (A + B) / 2, B and (B + C) / 2; V is 0.5 at tB, so the value at a
// key's own time is (previous + 6 key + next) / 8. Looped, the segments wrap across the end of the
// cycle; clamped, the start is the segment (key 0, key 0, key 1) and after the last segment the last
// key is held exactly.
//
// Linear modes give two keys (kA, kB) and V, the lerp amount. Looped, a time after the last key or at
// the first key lerps from the last key to key 0; clamped, a time at or before the first key's time
// holds key 0 and one after the last key holds the last key.
//
// Times are read from the keyframe grid's row 0 and taken as ascending. A grid without keys gives
// all zeros; callers treat that animation as missing. A zero time span gives V = 0 (or 1 past tB),
// never a division by zero.
#include <span>

#include <kaz/animation/interpolation.h>

struct KazKeyChoice {
    int kA = 0;
    int kB = 0;
    int kC = 0;  // quadratic modes only
    double V = 0;
};

// t must already be wrapped (kaz__wrap_time).
KazKeyChoice kaz__choose_keys(std::span<const double> keyTimes, KazInterpolation mode, double t);
