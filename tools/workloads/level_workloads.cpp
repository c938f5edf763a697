/*
 * Builds a terrain grid and derives repeatable queries from it. LevelMesh samples the height
 * function once at its vertices; surface_height then interpolates those stored floats, so query
 * points are placed against the triangles and not the smooth function. Each query list seeds its
 * own generator, so the lists do not depend on the order they are made in, but changing the order
 * of draws within one changes its data.
 */
#include "tools/workloads/level_workloads.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "tools/workloads/workload_random.h"

namespace kaz::bench {

// quadsAcross must be positive. 256 gives cells 8 wide and 257 * 257 = 66,049 vertices.
LevelMesh::LevelMesh(int quadsAcross) : quads(quadsAcross), cell(kSide / quadsAcross) {
    const int across = quads + 1;
    for (int j = 0; j < across; ++j) {
        for (int i = 0; i < across; ++i) {
            const double x = cell * i, y = cell * j;
            vertices.push_back(
                {static_cast<float>(x), static_cast<float>(y), static_cast<float>(terrain_height(x, y))});
        }
    }
    for (int j = 0; j < quads; ++j) {
        for (int i = 0; i < quads; ++i) {
            // Both triangles share the diagonal from v00 to v11, the split surface_height assumes.
            // With 256 quads, i = 1 and j = 0 give 1, 2, 258 and 259.
            const int v00 = j * across + i, v10 = v00 + 1, v01 = v00 + across, v11 = v01 + 1;
            indices.push_back({v00, v10, v11});
            indices.push_back({v00, v11, v01});
        }
    }
}

std::array<double, 9> LevelMesh::triangle(std::size_t t) const {
    std::array<double, 9> out{};
    for (int v = 0; v < 3; ++v) {
        for (int k = 0; k < 3; ++k) out[3 * v + k] = vertices[static_cast<std::size_t>(indices[t][v])][k];
    }
    return out;
}

std::vector<std::array<double, 9>> LevelMesh::triangles() const {
    std::vector<std::array<double, 9>> out;
    for (std::size_t t = 0; t < indices.size(); ++t) out.push_back(triangle(t));
    return out;
}

double LevelMesh::surface_height(double x, double y) const {
    // Clamping puts x = 2048 in the last cell with fx = 1. Points outside the level extend the
    // plane of an edge triangle.
    const int i = std::clamp(static_cast<int>(std::floor(x / cell)), 0, quads - 1);
    const int j = std::clamp(static_cast<int>(std::floor(y / cell)), 0, quads - 1);
    const double fx = x / cell - i, fy = y / cell - j;
    const auto h = [&](int a, int b) {
        return static_cast<double>(vertices[static_cast<std::size_t>((j + b) * (quads + 1) + i + a)][2]);
    };
    const double h00 = h(0, 0), h10 = h(1, 0), h01 = h(0, 1), h11 = h(1, 1);
    // Below the diagonal the plane runs through v00, v10 and v11. Heights 0, 2 and 5 there, at fx
    // = 0.75 and fy = 0.5, give 1.5 + 1.5 = 3.
    if (fy <= fx) return h00 + fx * (h10 - h00) + fy * (h11 - h10);
    return h00 + fy * (h01 - h00) + fx * (h11 - h01);
}

std::vector<Segment> w2_short_casts(const LevelMesh& mesh) {
    std::mt19937 g(2001);
    std::vector<Segment> out;
    for (int n = 0; n < 10000; ++n) {
        // The margin of 30 equals the cast length, so the segments end over the level too.
        const double x = uniform(g, 30, 2018), y = uniform(g, 30, 2018);
        const std::array<double, 3> from = {x, y, mesh.surface_height(x, y) + 20};
        double d[3], len = 0;
        // Draws again when the vector is too short to be divided by its length reliably.
        do {
            d[0] = uniform(g, -1, 1);
            d[1] = uniform(g, -1, 1);
            d[2] = uniform(g, -1.5, 0.25);
            len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        } while (len < 1e-3);
        Segment s{from, {}};
        for (int k = 0; k < 3; ++k) s.to[k] = from[k] + 30 * (d[k] / len);
        out.push_back(s);
    }
    return out;
}

std::vector<Segment> w2_long_casts() {
    std::mt19937 g(2002);
    std::vector<Segment> out;
    for (int n = 0; n < 1000; ++n) {
        const unsigned side = g() & 3;
        const double a = uniform(g, 0, 2048), b = uniform(g, 0, 2048);
        switch (side) {
            case 0:
                out.push_back({{0, a, 60}, {2048, b, -20}});
                break;
            case 1:
                out.push_back({{2048, a, 60}, {0, b, -20}});
                break;
            case 2:
                out.push_back({{a, 0, 60}, {b, 2048, -20}});
                break;
            default:
                out.push_back({{a, 2048, 60}, {b, 0, -20}});
                break;
        }
    }
    return out;
}

std::vector<std::array<double, 3>> w3_spheres(const LevelMesh& mesh) {
    std::mt19937 g(3001);
    std::vector<std::array<double, 3>> out;
    for (int n = 0; n < 10000; ++n) {
        // The margin of 8 matches kW3Radius and keeps the spheres within the level's sides. A
        // centre at most 6 above the surface is closer than the radius, so each sphere overlaps
        // the ground.
        const double x = uniform(g, 8, 2040), y = uniform(g, 8, 2040), h = uniform(g, 0, 6);
        out.push_back({x, y, mesh.surface_height(x, y) + h});
    }
    return out;
}

}  // namespace kaz::bench
