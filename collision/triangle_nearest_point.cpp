#include "collision/triangle_nearest_point.h"

#include "math/vector.h"
#include "runtime/numeric.h"

TriangleNearestPoint kaz__collision_triangle_nearest_point(kaz::Reals pIn, kaz::Reals triIn) {
    // Missing entries of a short argument read as 0 rather than past its end.
    double p[3] = {}, tri[12] = {};
    for (std::size_t i = 0; i < 3 && i < pIn.size(); ++i) p[i] = pIn[i];
    for (std::size_t i = 0; i < 12 && i < triIn.size(); ++i) tri[i] = triIn[i];
    const double nx = tri[9], ny = tri[10], nz = tri[11];

    TriangleNearestPoint out;
    double rx = 0, ry = 0, rz = 0;
    bool onEdge = false;
    for (int j = 0; j < 9 && !onEdge; j += 3) {
        const int k = (j + 3) % 9;
        rx = p[0] - tri[j], ry = p[1] - tri[j + 1], rz = p[2] - tri[j + 2];
        const double ex = tri[k] - tri[j], ey = tri[k + 1] - tri[j + 1], ez = tri[k + 2] - tri[j + 2];
        const double cx = rz * ey - ry * ez, cy = rx * ez - rz * ex, cz = ry * ex - rx * ey;
        const double s = rt::dot_product_3d(cx, cy, cz, nx, ny, nz);
        if (rt::less(s, 0)) {
            const double ee = rt::sqr(ex) + rt::sqr(ey) + rt::sqr(ez);
            // An edge short enough for e . e to underflow can still be "outside" for a huge offset.
            const double t = ee > 0 ? rt::median({rt::dot_product_3d(ex, ey, ez, rx, ry, rz) / ee, 0, 1}) : 0;
            out.point = {tri[j] + ex * t, tri[j + 1] + ey * t, tri[j + 2] + ez * t};
            onEdge = true;
        }
    }
    if (!onEdge) {
        // r is p - C, from the last edge tried (C to A).
        const double d = rx * nx + ry * ny + rz * nz;
        out.point = {p[0] - nx * d, p[1] - ny * d, p[2] - nz * d};
    }
    out.offset =
        kaz_vector_normalize(kaz::RealArray{p[0] - out.point[0], p[1] - out.point[1], p[2] - out.point[2]});
    return out;
}
