#pragma once
// The runtime's numeric behaviour that results depend on. Some built-ins work in single precision and
// flush tiny results to zero; comparisons are tolerant. Build with -ffp-contract=off: the results
// must follow the written order of operations.
#include <cmath>
#include <initializer_list>
#include <string>

namespace rt {

// Results of sin, cos, tan and arccos whose magnitude is below this are returned as 0.
inline constexpr double kFlushBelow = 1e-5;
// Two reals are equal when they differ by at most this.
inline constexpr double kEpsilon = 1e-10;

inline double flush(double v) {
    return std::fabs(v) < kFlushBelow ? 0.0 : v;
}

// Single precision in and out, flushed.
inline double sin(double x) {
    return flush(static_cast<double>(std::sin(static_cast<float>(x))));
}
inline double tan(double x) {
    return flush(static_cast<double>(std::tan(static_cast<float>(x))));
}
// Double precision, flushed.
inline double cos(double x) {
    return flush(std::cos(x));
}
// Outside -1..1: 0 and the report "Error in function arccos().".
double arccos(double x);
// Of a negative number: 0 and the report "Cannot apply sqrt to negative number.".
double sqrt(double x);

inline double sqr(double x) {
    return x * x;
}
inline double lerp(double a, double b, double t) {
    return a + (b - a) * t;
}
inline double dot_product_3d(double x1, double y1, double z1, double x2, double y2, double z2) {
    return x1 * x2 + y1 * y2 + z1 * z2;
}
inline double dot_product(double x1, double y1, double x2, double y2) {
    return x1 * x2 + y1 * y2;
}

// Single precision.
inline double point_distance(double x1, double y1, double x2, double y2) {
    const float dx = static_cast<float>(x2 - x1), dy = static_cast<float>(y2 - y1);
    return static_cast<double>(std::sqrt(dx * dx + dy * dy));
}
inline double point_distance_3d(double x1, double y1, double z1, double x2, double y2, double z2) {
    const float dx = static_cast<float>(x2 - x1), dy = static_cast<float>(y2 - y1),
                dz = static_cast<float>(z2 - z1);
    return static_cast<double>(std::sqrt(dx * dx + dy * dy + dz * dz));
}

// Tolerant comparison.
inline bool equal(double a, double b) {
    return std::fabs(a - b) <= kEpsilon;
}
inline bool less(double a, double b) {
    return a - b < -kEpsilon;
}
inline bool greater(double a, double b) {
    return a - b > kEpsilon;
}
// A real counts as true when it is above 0.5.
inline bool truthy(double v) {
    return v > 0.5;
}

// The fractional part, with the sign of x.
inline double frac(double x) {
    return x - std::trunc(x);
}
// The remainder operator: floating-point remainder with the sign of a.
inline double mod(double a, double b) {
    return std::fmod(a, b);
}
// Integer division truncates toward zero.
inline double div(double a, double b) {
    return std::trunc(a / b);
}
// The middle value; of an even count, the lower of the two middle ones.
double median(std::initializer_list<double> values);

// The runtime's string() of a real: whole numbers without decimals, others with two.
std::string string(double value);

}  // namespace rt
