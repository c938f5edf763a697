#pragma once
// The interpolation mode and time wrap shared by poses, samples and bakes.
//
// Mode: 0 quadratic looped, 1 quadratic clamped, 2 linear looped, any other value (3, -1, 0.5, NaN)
// linear clamped. A value within 1e-10 of 0, 1 or 2 counts as that mode.
#include <cmath>

#include <kaz/runtime/numeric.h>

struct KazInterpolation {
    bool looped = false;
    bool quadratic = false;
};

inline KazInterpolation kaz__interpolation_mode(double interpolation) {
    return {.looped = rt::equal(interpolation, 2) || rt::equal(interpolation, 0),
            .quadratic = rt::equal(interpolation, 1) || rt::equal(interpolation, 0)};
}

// Brings a time in cycles into the cycle: 1 is subtracted while t exceeds 1 (by more than 1e-10),
// then 1 added while t is below 0 (by more than 1e-10). So 1, 2, 3 ... give 1, -1 gives 0, 1.25 gives
// 0.25 and a value within 1e-10 outside 0..1 stays as it is. Large times take a closed form that gives
// the same result as the steps (each step is exact below 2^53), so the wrap never loops long; a time
// that is no finite number (NaN, infinity) is taken as 0.
inline double kaz__wrap_time(double t) {
    if (!std::isfinite(t)) return 0;
    // Subtracting or adding a whole number is exact here, as every single step is, so jumping most of
    // the way leaves the same value the steps would.
    if (t > 4) t -= std::floor(t) - 2;
    if (t < -4) t += std::floor(-t) - 2;
    while (rt::greater(t, 1)) t -= 1;
    while (rt::less(t, 0)) t += 1;
    return t;
}
