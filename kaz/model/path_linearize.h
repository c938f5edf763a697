#pragma once
// Re-sampling a path (kaz/model/path.h) into many evenly spaced points along a smooth curve through it.
//
// First pass: samples the quadratic curve through the path's points (kaz_quadratic_bezier, element by
// element of the matrices, wrapped on a closed path, clamped on an open one) at `resolution` samples
// per point, parameters 0, 1/res, 2/res, ... below the point count, and measures the polyline through
// the samples (total). Second pass: empties the path and refills it, with kaz_path_add_point, with
// matrices taken on the same curve rule run over the samples, each at a distance (point_distance_3d)
// of total / sample count from the previous one, found by a bounded search.
//
// The ends: an open path runs from its point 0 to the curve's end (its last sample), so its last step
// may be shorter than the spacing; a last point within a thousandth of the spacing of the end is taken
// as the end. A closed path starts at the midpoint of its last and first sample and gets no point for
// its closing stretch (which kaz_path_add_point closes), nor one that would repeat its first point.
// The path keeps its id and closed flag; the matrices are not re-orthonormalised.
//
// A resolution below 1 (or not a number) works as 1. The resolution is lowered so that the samples
// stay within kPathLinearizeMaxSamples (or one per point, for a path of more points than that), so the
// work and memory are bounded whatever the resolution. A path without points, or an id that names no live
// path, is left unchanged. A path whose curve has no length (one point, or all points in one place) keeps
// just its first sample.
#include <vector>

#include <kaz/math/real_array.h>

inline constexpr int kPathLinearizeMaxSamples = 1 << 16;

// The first pass alone, for inspection: the sample matrices in order and the length of the polyline
// through them (on a closed path without the chord from the last sample back to the first). Empty for
// a path without points. The path is not changed.
struct PathCurveSamples {
    std::vector<kaz::RealArray> matrices;
    double total = 0;
};
PathCurveSamples kaz__path_linearize_samples(int path, double resolution);

// Returns 0.
int kaz_path_linearize(int path, double resolution);
