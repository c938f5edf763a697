/*
 * Wraps standard maths with checks and formatting: arccos and sqrt answer a bad argument with a
 * logged report and 0, so the calculation goes on.
 */
#include <kaz/runtime/numeric.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <kaz/runtime/report.h>

namespace rt {

double arccos(double x) {
    if (x < -1.0 || x > 1.0) {
        report_error("Error in function arccos().");
        return 0.0;
    }
    // NaN fails both comparisons above, so it gets here and comes back as NaN.
    return flush(static_cast<double>(std::acos(static_cast<float>(x))));
}

double sqrt(double x) {
    if (x < 0.0) {
        report_error("Cannot apply sqrt to negative number.");
        return 0.0;
    }
    return std::sqrt(x);
}

double median(std::initializer_list<double> values) {
    if (values.size() == 0) return 0.0;
    std::vector<double> v(values);
    std::sort(v.begin(), v.end());
    // Four values give index 1, five give index 2.
    return v[(v.size() - 1) / 2];
}

std::string string(double value) {
    char text[64];
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    if (value == std::trunc(value) && std::fabs(value) < 1e15) {
        std::snprintf(text, sizeof text, "%.0f", value);
    } else {
        std::snprintf(text, sizeof text, "%.2f", value);
    }
    std::string s = text;
    // Negative zero prints as "-0".
    if (s == "-0") s = "0";
    return s;
}

}  // namespace rt
