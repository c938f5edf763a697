#include "animation/interpolation.h"

#include <cmath>

#include "runtime/numeric.h"

KazInterpolation kaz__interpolation_mode(double interpolation) {
    return {.looped = rt::equal(interpolation, 2) || rt::equal(interpolation, 0),
            .quadratic = rt::equal(interpolation, 1) || rt::equal(interpolation, 0)};
}

double kaz__wrap_time(double t) {
    if (!std::isfinite(t)) return 0;
    // Subtracting or adding a whole number is exact here, as every single step is, so jumping most of
    // the way leaves the same value the steps would.
    if (t > 4) t -= std::floor(t) - 2;
    if (t < -4) t += std::floor(-t) - 2;
    while (rt::greater(t, 1)) t -= 1;
    while (rt::less(t, 0)) t += 1;
    return t;
}
