// The level mesh of workloads W2 and W3 and their queries: a 256 x 256 quad terrain over
// [0, 2048]^2 (finer ones over the same ground for the larger levels), segment casts short and long, and
// spheres resting on it. Defined exactly, so that the toolkit, its peers and the tests see the same inputs
// and can check the workloads' answers.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace kaz::bench {

struct LevelMesh {
    static constexpr double kSide = 2048;

    int quads;  // quads x quads cells over [0, kSide]^2; the workloads' level has 256
    double cell;
    std::vector<std::array<float, 3>> vertices;  // vertex (i, j) at j * (quads + 1) + i
    std::vector<std::array<int, 3>> indices;     // two triangles a quad, counter-clockwise from +z

    explicit LevelMesh(int quadsAcross = 256);

    // Triangle t's vertices A, B, C.
    std::array<double, 9> triangle(std::size_t t) const;
    std::vector<std::array<double, 9>> triangles() const;

    // The height of the triangulated surface (from the float heights) at (x, y).
    double surface_height(double x, double y) const;
};

struct Segment {
    std::array<double, 3> from, to;
};

// W2 short casts: 10,000 segments of length 30 starting 20 above the surface, mostly downward.
std::vector<Segment> w2_short_casts(const LevelMesh& mesh);

// W2 long casts: 1,000 segments from one side of the level to the other, descending through it.
std::vector<Segment> w2_long_casts();

// W3: 10,000 sphere centres of radius kW3Radius, 0 to 6 above the surface.
inline constexpr double kW3Radius = 8;
std::vector<std::array<double, 3>> w3_spheres(const LevelMesh& mesh);

}  // namespace kaz::bench
