#include <kaz/model/path_sample.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include <kaz/math/interpolate.h>
#include <kaz/math/matrix.h>
#include <kaz/model/path.h>
#include <kaz/runtime/numeric.h>

namespace {

// The two points around the target and how far between them it lies (0 to 1).
struct Segment {
    int from = 0;
    int to = 0;
    double t = 0;
};

// Wraps the amount into 0..1, keeping exactly 1 on an open path so that it reaches the end.
double wrap_amount(double amount, double closed) {
    if (std::trunc(closed) <= 0 && !(std::fabs(amount - 1) > rt::kEpsilon)) return std::fmin(amount, 1.0);
    double wrapped = rt::frac(amount);
    // Negative amounts count back from the end instead of indexing before point 0.
    if (wrapped < 0) wrapped += 1;
    return wrapped;
}

// PathSample's number for a path that cannot be sampled, or the segment holding the target.
std::variant<double, Segment> find_segment(int path, double amount) {
    const int n = static_cast<int>(kaz_path_get_number(path));
    const int last = n - 1;
    if (last == 0) return -1.0;
    if (n <= 0 || !std::isfinite(amount)) return 0.0;
    const double closedFlag = kaz_path_get_closed(path);
    const bool closed = rt::truthy(closedFlag);
    const double length = kaz_path_get_length(path);

    amount = wrap_amount(amount, closedFlag);
    int i = static_cast<int>(std::floor(amount * last));
    const double d = amount * length;

    // Reaching the closing segment from an estimate of 0 takes n tries.
    const int tries = closed ? n : last;
    for (int attempt = 0; attempt < tries; ++attempt) {
        const std::optional<double> p1 = kaz_path_get_point_position(path, i);
        if (!p1) break;  // walked off the points: stale positions hold no segment for the target
        if (rt::less(d, *p1)) {
            --i;
            continue;
        }
        const int j = closed ? (i + 1) % n : std::min(i + 1, last);
        double p2 = *kaz_path_get_point_position(path, j);
        if (j == 0) p2 += length;
        if (!rt::greater(d, p2)) {
            // A segment without length (also the last point of an open path paired with itself) gives its
            // first point; the clamp keeps the tolerance of the comparisons from extrapolating.
            const double span = p2 - *p1;
            const double t = span > rt::kEpsilon ? std::clamp((d - *p1) / span, 0.0, 1.0) : 0.0;
            return Segment{i, j, t};
        }
        ++i;
    }
    return 0.0;
}

}  // namespace

PathSample kaz_path_get_position(int path, double amount) {
    const auto found = find_segment(path, amount);
    if (const double* none = std::get_if<double>(&found)) return *none;
    const Segment& s = std::get<Segment>(found);
    const kaz::RealArray a = *kaz_path_get_point(path, s.from);
    const kaz::RealArray b = *kaz_path_get_point(path, s.to);
    return kaz::RealArray{rt::lerp(a[12], b[12], s.t), rt::lerp(a[13], b[13], s.t),
                          rt::lerp(a[14], b[14], s.t)};
}

PathSample kaz_path_get_matrix(int path, double amount) {
    const auto found = find_segment(path, amount);
    if (const double* none = std::get_if<double>(&found)) return *none;
    const Segment& s = std::get<Segment>(found);
    const std::vector<double> mixed =
        kaz_array_lerp(*kaz_path_get_point(path, s.from), *kaz_path_get_point(path, s.to), s.t);
    kaz::RealArray m{std::span<const double>(mixed).first(std::min<std::size_t>(mixed.size(), 16))};
    kaz_matrix_orthogonalize(m);
    return m;
}
