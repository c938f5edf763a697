#pragma once
// Triangle meshes built in code for the demo models: vertices with position, normal, texture
// coordinate, colour and bone weights, primitive shapes, and the encoding into the 44-byte layout.
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "tools/model_writer/model_file_writer.h"

namespace kaz_content {

struct Vec3 {
    double x = 0, y = 0, z = 0;
};
inline Vec3 operator+(Vec3 a, Vec3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec3 operator-(Vec3 a, Vec3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec3 operator*(Vec3 a, double s) {
    return {a.x * s, a.y * s, a.z * s};
}
inline double dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double length(Vec3 a) {
    return std::sqrt(dot(a, a));
}
inline Vec3 normalized(Vec3 a) {
    const double l = length(a);
    return l > 1e-12 ? a * (1 / l) : Vec3{0, 0, 1};
}

using Rgba = std::array<std::uint8_t, 4>;

struct Vertex {
    Vec3 position{};
    Vec3 normal{0, 0, 1};
    double u = 0, v = 0;
    Rgba colour{255, 255, 255, 255};
    std::array<std::uint8_t, 4> bones{};
    std::array<std::uint8_t, 4> weights{255, 0, 0, 0};
};

// A triangle list. Triangles are stored counter-clockwise seen from the side their normal points to
// (right-handed, the normal of (B - A) x (C - A)): the faces the demos keep under cull mode 2, and
// the outward normals the collision data need.
struct Mesh {
    std::vector<Vertex> vertices;

    void triangle(const Vertex& a, const Vertex& b, const Vertex& c);
    // Corners in counter-clockwise order seen from the front.
    void quad(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d);
    void append(const Mesh& other);
    // Applies f to every vertex (e.g. to set bones by position).
    void for_each(const std::function<void(Vertex&)>& f);
    std::vector<std::array<double, 9>> triangles() const;
};

// Placement of a shape: a point p goes to origin + p.x * x + p.y * y + p.z * z.
struct Frame {
    Vec3 origin{};
    Vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
    Vec3 point(Vec3 p) const { return origin + x * p.x + y * p.y + z * p.z; }
    Vec3 direction(Vec3 d) const { return normalized(x * d.x + y * d.y + z * d.z); }
};
Frame translated(Vec3 origin);
// Rotated about z by `yaw` radians, then placed at origin.
Frame yawed(Vec3 origin, double yaw);
// A frame whose z axis runs from a towards b (x and y perpendicular to it), at a.
Frame along(Vec3 a, Vec3 b);

struct Paint {
    Rgba colour{255, 255, 255, 255};
    double uvScale = 1;  // texture repeats per unit (box faces) or per shape
};

// Axis-aligned box with the given half sizes, centred at the frame's origin; each face maps the
// texture with uv = position * uvScale (world units, so textures tile evenly).
void add_box(Mesh& mesh, const Frame& frame, Vec3 half, const Paint& paint = {});
// UV sphere (u around, v from top to bottom).
void add_sphere(Mesh& mesh, const Frame& frame, double radius, int rings, int segments,
                const Paint& paint = {});
// Ellipsoid: a sphere scaled per axis (normals corrected), flat-looking when few segments are used.
void add_ellipsoid(Mesh& mesh, const Frame& frame, Vec3 radii, int rings, int segments,
                   const Paint& paint = {});
// Torus about the frame's z axis.
void add_torus(Mesh& mesh, const Frame& frame, double major, double minor, int rings, int segments,
               const Paint& paint = {});
// Truncated cone along the frame's z axis from 0 to height, radii r0 and r1, optional caps.
void add_tube(Mesh& mesh, const Frame& frame, double height, double r0, double r1, int segments, bool caps,
              const Paint& paint = {});
// Flat-shaded icosphere-like blob: a subdivided octahedron with per-face normals, jittered by a seed.
void add_lowpoly_blob(Mesh& mesh, const Frame& frame, Vec3 radii, unsigned seed, double jitter,
                      const Paint& paint = {});
// A horizontal grid of quads facing +z over [x0, x1] x [y0, y1] at height z, uv = position * uvScale.
void add_grid(Mesh& mesh, double x0, double y0, double x1, double y1, double z, int nx, int ny,
              const Paint& paint = {});

// The vertex bytes for a material type: the first colour attribute holds the vertex colour (types
// 0, 1, 4), the tangent with the bitangent's sign (types 2, 5, from the texture coordinates) or the
// face normal (type 3).
kaz_writer::Bytes encode(const Mesh& mesh, int materialType);

}  // namespace kaz_content
