#pragma once
// 3D paths: ordered runs of oriented points (each a 16-value matrix whose elements 12 to 14 are its
// position) with each point's distance along the path. All paths live in the global KAZ_pathList
// (kaz/model/globals.h); a path id is the position of its entry's first slot in the flat list the toolkit
// was designed around, 3 slots an entry: entry k has id 3k. Ids run 0, 3, 6, ... and are never reused.
//
// Every script here accepts any id: an id that names no entry (not a multiple of 3, out of range) or
// a destroyed path is ignored, the getters answering 0, or nullopt for a point.
#include <optional>
#include <vector>

#include <kaz/math/real_array.h>

// One point of a path.
struct PathPoint {
    kaz::RealArray matrix{};  // the point's 16-value matrix, a copy of what was added
    double position = 0;      // distance from point 0 along the path
};

// One path of KAZ_pathList.
struct PathEntry {
    std::vector<PathPoint> points{};
    double closed = 0;  // as passed to kaz_path_create; the path is closed when above 0.5
    double length = 0;  // set again by every point added
    bool destroyed = false;
};

// The id of entry k of KAZ_pathList.
inline constexpr int kPathSlots = 3;
inline constexpr int kaz__path_id(int entry) {
    return entry * kPathSlots;
}
// The entry of a path id, or nullptr when the id names no live path.
PathEntry* kaz__path_entry(int path);

// Appends a new empty path; returns its id (0, 3, 6, ...). closed is stored unchanged.
int kaz_path_create(double closed);

// Appends a point at the running distance: 0 for the first point, else the last point's stored
// position plus point_distance_3d (single precision) from it. Returns the new point's slot position
// 2n (n its index), or -1 for an id that names no live path.
int kaz_path_add_point(int path, kaz::Reals matrix);

// Appends a point at the given position and sets the length to it, plus, on a closed path, the
// distance from the new point back to point 0. Returns 2n, or -1 for an id that names no live path.
int kaz_path_add_point_ext(int path, kaz::Reals matrix, double position);

double kaz_path_get_closed(int path);
double kaz_path_get_length(int path);
// The number of points (0 for an unknown path).
double kaz_path_get_number(int path);
// Point n's matrix and position; nullopt for an index outside 0..count-1.
std::optional<kaz::RealArray> kaz_path_get_point(int path, int n);
std::optional<double> kaz_path_get_point_position(int path, int n);

// Removes point n; later points move down and keep their positions; the length is unchanged.
// Returns 0; an index outside the points does nothing.
int kaz_path_delete_point(int path, int n);

// Releases the path's points. Its entry stays, so its id is never handed out again. Returns 0.
int kaz_path_destroy(int path);

// Draws nothing; kept for callers of the toolkit's path API.
int kaz_path_draw(int path);
