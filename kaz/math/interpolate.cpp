/*
 * Blends arrays of unequal length and evaluates a curve point through the header's inline kernel.
 */
#include <kaz/math/interpolate.h>

#include <kaz/runtime/numeric.h>

using kaz::Reals;

std::vector<double> kaz_array_lerp(Reals A, Reals B, double t) {
    const double la = static_cast<double>(A.size()), lb = static_cast<double>(B.size());
    std::vector<double> result(B.begin(), B.end());
    std::size_t n = A.size();
    // For A = [0, 10], B = [4], t = 0.5, A is copied, n is 1 and the result [2, 10].
    if (rt::less(lb, la)) {
        result.assign(A.begin(), A.end());
        n = B.size();
    }
    for (std::size_t i = 0; i < n; ++i) result[i] = rt::lerp(A[i], B[i], t);
    return result;
}

double kaz_quadratic_bezier(double a, double b, double c, double t) {
    return kaz::kernel::quadratic_bezier(a, b, c, kaz::kernel::BezierWeights(t));
}
