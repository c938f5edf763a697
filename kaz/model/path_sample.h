#pragma once
// Sampling a path (kaz/model/path.h) at a fraction of its length. The amount is a fraction of the path's
// length: 0 is point 0 and 1 the end. Amounts wrap, so a steadily growing amount goes round and round:
// on a closed path every amount wraps into 0..1 (1 itself is the start again); on an open path an
// amount of exactly 1 (within 1e-10) is the last point and every other amount wraps. A negative amount
// wraps the same way, counting back from the end (-0.25 is 0.75).
//
// The segment holding the target distance is found by a short walk from an estimate that assumes
// evenly spaced points, one segment a try. A closed path's closing segment (last point back to point 0)
// ends at point 0's position plus the path length. A segment without length gives its first point.
// The path is never changed.
#include <variant>

#include <kaz/math/real_array.h>

// What a sample gives: the array found, or the number the toolkit answers instead: -1 for a path of
// exactly one point, 0 when nothing is found (a path without points, an id that names no live path,
// an amount that is not finite, or stored positions that hold no segment for the target, as
// kaz_path_delete_point and kaz_path_add_point_ext can leave).
using PathSample = std::variant<double, kaz::RealArray>;

// The found array, or nullptr. Keep the sample alive while using the pointer.
inline const kaz::RealArray* kaz__path_sample_found(const PathSample& sample) {
    return std::get_if<kaz::RealArray>(&sample);
}
const kaz::RealArray* kaz__path_sample_found(const PathSample&& sample) = delete;

// A new [x, y, z]: the position at distance amount * length, interpolated linearly between the two
// points of the segment found.
PathSample kaz_path_get_position(int path, double amount);

// A new 16-value matrix: the two points' matrices interpolated element by element, then
// re-orthonormalised by kaz_matrix_orthogonalize (the `to` axis keeps its direction, the position is
// kept).
PathSample kaz_path_get_matrix(int path, double amount);
