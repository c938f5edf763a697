#include <kaz/model/path_linearize.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include <kaz/math/interpolate.h>
#include <kaz/math/real_array.h>
#include <kaz/model/path.h>
#include <kaz/runtime/numeric.h>

namespace {

using Matrices = std::vector<kaz::RealArray>;

// The quadratic curve through the matrices at parameter i (0 <= i < count): from the midpoint of
// matrices ii - 1 and ii to the midpoint of ii and ii + 1, ii = floor(i), with ii as control point.
// Neighbours wrap on a closed curve and are clamped to the ends on an open one.
kaz::RealArray curve_at(const Matrices& points, bool closed, double i) {
    const int count = static_cast<int>(points.size());
    const int ii = static_cast<int>(std::floor(i));
    const double t = rt::frac(i);
    const int b = ((ii % count) + count) % count;
    const int a = closed ? (b - 1 + count) % count : std::max(ii - 1, 0);
    const int c = closed ? (b + 1) % count : std::min(ii + 1, count - 1);
    kaz::RealArray m(16);
    for (std::size_t k = 0; k < 16; ++k) {
        m[k] = kaz_quadratic_bezier(points[a][k], points[b][k], points[c][k], t);
    }
    return m;
}

double distance(const kaz::RealArray& a, const kaz::RealArray& b) {
    return rt::point_distance_3d(a[12], a[13], a[14], b[12], b[13], b[14]);
}

Matrices path_points(int path, int n) {
    Matrices points;
    points.reserve(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) points.push_back(*kaz_path_get_point(path, k));
    return points;
}

// The first pass: samples at 0, step, 2 step, ... below the point count, and their polyline length.
PathCurveSamples sample_curve(const Matrices& points, bool closed, double res) {
    PathCurveSamples samples;
    const double n = static_cast<double>(points.size());
    const double step = 1 / res;
    samples.matrices.reserve(static_cast<std::size_t>(std::ceil(n * res)) + 1);
    // The sum is accumulated, as the parameters are; the count bound only guards against a step too
    // small to move it.
    const std::size_t bound = static_cast<std::size_t>(std::ceil(n * res)) + 1;
    for (double i = 0; rt::less(i, n) && samples.matrices.size() < bound; i += step) {
        kaz::RealArray sample = curve_at(points, closed, i);
        if (!samples.matrices.empty()) samples.total += distance(samples.matrices.back(), sample);
        samples.matrices.push_back(sample);
    }
    return samples;
}

// The second pass: walks the curve through the samples and takes a matrix each time the chord from
// the last one taken reaches the spacing. The walk marches in fixed parameter steps until the chord
// reaches the spacing, then bisects that step, so it always moves forward and ends at the curve's end.
constexpr double kMarch = 0.125;  // parameter step of the march, in samples
constexpr int kBisections = 48;

Matrices respace(const Matrices& samples, bool closed, double spacing) {
    const double end = static_cast<double>(samples.size());
    // The curve's end: on an open curve the last sample (the rule itself would wrap at `end`), on a
    // closed one the start again.
    auto at = [&](double u) {
        return u < end ? curve_at(samples, closed, u)
                       : (closed ? curve_at(samples, true, 0) : samples.back());
    };

    Matrices taken{curve_at(samples, closed, 0)};
    if (!(spacing > rt::kEpsilon) || !std::isfinite(spacing)) return taken;

    // A smoothed curve is no longer than its control polyline, so more points than samples plus a few
    // mean the arithmetic has gone astray; the cap keeps the walk finite even then.
    const std::size_t cap = 2 * samples.size() + 8;
    double lo = 0;
    while (lo < end && taken.size() < cap) {
        const double hi = std::min(lo + kMarch, end);
        if (!(distance(taken.back(), at(hi)) >= spacing)) {
            lo = hi;
            continue;
        }
        double below = lo, above = hi;
        for (int k = 0; k < kBisections; ++k) {
            const double mid = (below + above) / 2;
            if (distance(taken.back(), at(mid)) >= spacing) {
                above = mid;
            } else {
                below = mid;
            }
        }
        taken.push_back(at(above));
        lo = above;
    }
    // Points within a thousandth of the spacing are one point to the walk's precision: an open path
    // ends at its curve's end unless the walk got there itself, and a closed path does not repeat its
    // first point at the end of the loop.
    const double same = spacing * 1e-3;
    if (!closed && distance(taken.back(), samples.back()) > same && taken.size() < cap) {
        taken.push_back(samples.back());
    }
    if (closed && taken.size() > 1 && distance(taken.back(), taken.front()) <= same) taken.pop_back();
    return taken;
}

}  // namespace

PathCurveSamples kaz__path_linearize_samples(int path, double resolution) {
    const int n = static_cast<int>(kaz_path_get_number(path));
    if (n <= 0) return {};
    double res = resolution >= 1 ? resolution : 1;  // also for a resolution that is not a number
    res = std::min(res, std::max(1.0, static_cast<double>(kPathLinearizeMaxSamples) / n));
    return sample_curve(path_points(path, n), rt::truthy(kaz_path_get_closed(path)), res);
}

int kaz_path_linearize(int path, double resolution) {
    if (kaz_path_get_number(path) <= 0) return 0;
    const bool closed = rt::truthy(kaz_path_get_closed(path));
    const PathCurveSamples samples = kaz__path_linearize_samples(path, resolution);
    const double spacing = samples.total / static_cast<double>(samples.matrices.size());
    const Matrices points = respace(samples.matrices, closed, spacing);

    kaz__path_entry(path)->points.clear();  // the length stays until the first point is added
    for (const kaz::RealArray& m : points) kaz_path_add_point(path, m);
    return 0;
}
