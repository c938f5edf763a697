// Closed solids as collision triangles, for the collision tests and the cast fuzzer: an axis-aligned
// box and a tetrahedron, each wound counter-clockwise seen from outside, so that every normal points
// out of the solid.
#pragma once

#include <array>
#include <vector>

namespace kaz::bench {

// Adds the box's 12 triangles, two a face.
void add_box(std::vector<std::array<double, 9>>& out, const std::array<double, 3>& lo,
             const std::array<double, 3>& hi);
// Adds the tetrahedron's 4 triangles: each face but the one left out of `corners`, in order.
void add_tetrahedron(std::vector<std::array<double, 9>>& out,
                     const std::array<std::array<double, 3>, 4>& corners);

}  // namespace kaz::bench
