/*
 * Appends solids to a caller's list as nine doubles per triangle, leaving what is there in place.
 * The box gets its winding from a fixed table, the tetrahedron by testing each face against the
 * opposite corner.
 */
#include "tools/workloads/closed_solids.h"

#include <utility>

namespace kaz::bench {

void add_box(std::vector<std::array<double, 9>>& out, const std::array<double, 3>& lo,
             const std::array<double, 3>& hi) {
    // Bits 0, 1 and 2 of i choose hi for x, y and z: corner 5 is (hi x, lo y, hi z). lo must not
    // exceed hi on any axis, or the table's winding may turn inward.
    const auto corner = [&](int i) {
        return std::array<double, 3>{(i & 1) ? hi[0] : lo[0], (i & 2) ? hi[1] : lo[1],
                                     (i & 4) ? hi[2] : lo[2]};
    };
    // Each face as four corner numbers, counter-clockwise from outside.
    const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                             {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& f : faces) {
        const auto a = corner(f[0]), b = corner(f[1]), c = corner(f[2]), d = corner(f[3]);
        out.push_back({a[0], a[1], a[2], b[0], b[1], b[2], c[0], c[1], c[2]});
        out.push_back({a[0], a[1], a[2], c[0], c[1], c[2], d[0], d[1], d[2]});
    }
}

void add_tetrahedron(std::vector<std::array<double, 9>>& out,
                     const std::array<std::array<double, 3>, 4>& corners) {
    for (int away = 0; away < 4; ++away) {
        std::array<double, 3> v[3];
        for (int i = 0, n = 0; i < 4; ++i) {
            if (i != away) v[n++] = corners[static_cast<std::size_t>(i)];
        }
        const std::array<double, 3>& far = corners[static_cast<std::size_t>(away)];
        double e1[3], e2[3], to[3];
        for (int k = 0; k < 3; ++k) {
            e1[k] = v[1][k] - v[0][k];
            e2[k] = v[2][k] - v[0][k];
            to[k] = far[k] - v[0][k];
        }
        const double n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                             e1[0] * e2[1] - e1[1] * e2[0]};
        // The normal points away from the corner left out.
        if (n[0] * to[0] + n[1] * to[1] + n[2] * to[2] > 0) std::swap(v[1], v[2]);
        out.push_back({v[0][0], v[0][1], v[0][2], v[1][0], v[1][1], v[1][2], v[2][0], v[2][1], v[2][2]});
    }
}

}  // namespace kaz::bench
