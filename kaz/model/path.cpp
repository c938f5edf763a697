/*
 * Keeps paths as entries of the global KAZ_pathList and finds them by id through kaz__path_entry,
 * which hides destroyed ones. Points are appended by one routine, kaz_path_add_point_ext, which
 * also sets the length; kaz_path_add_point only works out the running distance and hands over to
 * it. Entries are flagged rather than erased, because an id is derived from its entry's place in
 * the list.
 */
#include <kaz/model/path.h>

#include <algorithm>
#include <cstddef>

#include <kaz/model/globals.h>
#include <kaz/runtime/numeric.h>

PathEntry* kaz__path_entry(int path) {
    // The sign needs its own test, as -3 % 3 is 0 too. Id 6 finds entry 2, while id 7 finds
    // nothing.
    if (path < 0 || path % kPathSlots != 0) return nullptr;
    const std::size_t entry = static_cast<std::size_t>(path / kPathSlots);
    if (entry >= KAZ_pathList.size() || KAZ_pathList[entry].destroyed) return nullptr;
    return &KAZ_pathList[entry];
}

int kaz_path_create(double closed) {
    // Taken before the append, so the old size is the new entry's index: with two entries,
    // destroyed ones included, the id is 6.
    const int id = kaz__path_id(static_cast<int>(KAZ_pathList.size()));
    KAZ_pathList.push_back(PathEntry{.points = {}, .closed = closed, .length = 0, .destroyed = false});
    return id;
}

namespace {

// Copies at most the 16 values a matrix has; a shorter input is padded with zeros so that elements
// 12 to 14 always exist.
kaz::RealArray matrix_copy(kaz::Reals matrix) {
    kaz::RealArray copy(matrix.first(std::min<std::size_t>(matrix.size(), kaz::RealArray::kCapacity)));
    if (copy.size() < 16) copy.resize(16);
    return copy;
}

double distance(const kaz::RealArray& a, const kaz::RealArray& b) {
    return rt::point_distance_3d(a[12], a[13], a[14], b[12], b[13], b[14]);
}

}  // namespace

int kaz_path_add_point(int path, kaz::Reals matrix) {
    PathEntry* entry = kaz__path_entry(path);
    if (!entry) return -1;
    double position = 0;
    if (!entry->points.empty()) {
        const PathPoint& prevPoint = entry->points.back();
        position = prevPoint.position + distance(prevPoint.matrix, matrix_copy(matrix));
    }
    return kaz_path_add_point_ext(path, matrix, position);
}

int kaz_path_add_point_ext(int path, kaz::Reals matrix, double position) {
    PathEntry* entry = kaz__path_entry(path);
    if (!entry) return -1;
    // The copy is complete before push_back can move the points.
    entry->points.push_back(PathPoint{.matrix = matrix_copy(matrix), .position = position});
    // Replaces the old length instead of adding to it. On a closed path with a new point at 20
    // that lies 12 from point 0, the length becomes 32, but the stored position stays 20, so the
    // next point is measured from 20.
    entry->length = position;
    if (rt::truthy(entry->closed)) {
        // Only the newest point's closing segment counts: the previous one is dropped with the old length.
        entry->length += distance(entry->points.front().matrix, entry->points.back().matrix);
    }
    return static_cast<int>(entry->points.size()) * 2 - 2;
}

double kaz_path_get_closed(int path) {
    const PathEntry* entry = kaz__path_entry(path);
    return entry ? entry->closed : 0;
}

double kaz_path_get_length(int path) {
    const PathEntry* entry = kaz__path_entry(path);
    return entry ? entry->length : 0;
}

double kaz_path_get_number(int path) {
    const PathEntry* entry = kaz__path_entry(path);
    return entry ? static_cast<double>(entry->points.size()) : 0;
}

namespace {

const PathPoint* point_of(int path, int n) {
    const PathEntry* entry = kaz__path_entry(path);
    if (!entry || n < 0 || static_cast<std::size_t>(n) >= entry->points.size()) return nullptr;
    return &entry->points[static_cast<std::size_t>(n)];
}

}  // namespace

std::optional<kaz::RealArray> kaz_path_get_point(int path, int n) {
    const PathPoint* point = point_of(path, n);
    if (!point) return std::nullopt;
    return point->matrix;
}

std::optional<double> kaz_path_get_point_position(int path, int n) {
    const PathPoint* point = point_of(path, n);
    if (!point) return std::nullopt;
    return point->position;
}

int kaz_path_delete_point(int path, int n) {
    PathEntry* entry = kaz__path_entry(path);
    if (entry && n >= 0 && static_cast<std::size_t>(n) < entry->points.size()) {
        // Positions 0, 5, 9 without point 1 become 0, 9, and the next kaz_path_add_point continues
        // from 9.
        entry->points.erase(entry->points.begin() + n);
    }
    return 0;
}

int kaz_path_destroy(int path) {
    if (PathEntry* entry = kaz__path_entry(path)) {
        entry->points.clear();
        entry->points.shrink_to_fit();
        // From here on kaz__path_entry returns null for this id, so a second destroy does nothing.
        entry->destroyed = true;
    }
    return 0;
}

int kaz_path_draw(int) {
    return 0;
}
