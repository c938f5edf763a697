/*
 * Wraps the shared per-triangle step for callers with value lists: arguments are copied into
 * zeroed arrays, then the nearest point is found, and the offset is measured from that point.
 */
#include <kaz/collision/triangle_nearest_point.h>

TriangleNearestPoint kaz__collision_triangle_nearest_point(kaz::Reals pIn, kaz::Reals triIn) {
    double p[3] = {}, tri[12] = {};
    for (std::size_t i = 0; i < 3 && i < pIn.size(); ++i) p[i] = pIn[i];
    for (std::size_t i = 0; i < 12 && i < triIn.size(); ++i) tri[i] = triIn[i];
    TriangleNearestPoint out;
    kaz_collision::nearest_point_on_triangle(p, tri, out.point.data());
    const kaz_collision::Offset o = kaz_collision::offset_from(p, out.point.data());
    out.offset = {o.dir[0], o.dir[1], o.dir[2], o.length};
    return out;
}
