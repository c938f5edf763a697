/*
 * Builds triangle meshes from simple shapes and converts them to the vertex bytes of a model file.
 * The shape functions append to a caller's Mesh, most of them placing local coordinates through a
 * Frame, and pass their corners through make. A mesh has no index list: each run of three vertices
 * is one triangle, counter-clockwise seen from outside, and shared corners are repeated. Normals
 * and texture coordinates are set during building, while encode works out tangents per triangle at
 * the end, so it has to run after the geometry is complete.
 */
#include "tools/kaz_content/geometry.h"

#include <algorithm>
#include <numbers>

namespace kaz_content {

namespace {

constexpr double kPi = std::numbers::pi;

// Triangles are written in the stored order: counter-clockwise from the front is what the drawing
// keeps under cull mode 2 with the demos' camera (negated field of view and aspect).
constexpr bool kReverseWinding = false;

// Maps -1 to 0 and 1 to 255; 0 falls on 127.5 and rounds to 128. The clamp absorbs values slightly
// outside the range.
std::uint8_t unit_byte(double v) {
    return static_cast<std::uint8_t>(std::clamp(std::lround((v * 0.5 + 0.5) * 255), 0L, 255L));
}

// Normalizes the normal, so callers may pass any non-zero vector of the right direction. Bones and
// weights keep the defaults of Vertex.
Vertex make(Vec3 p, Vec3 n, double u, double v, const Paint& paint) {
    Vertex out;
    out.position = p;
    out.normal = normalized(n);
    out.u = u;
    out.v = v;
    out.colour = paint.colour;
    return out;
}

// Cheap deterministic hash to [-1, 1].
double hash_unit(unsigned seed, unsigned i) {
    // The unsigned arithmetic is meant to wrap around.
    unsigned h = seed * 747796405u + i * 2891336453u;
    h ^= h >> 16;
    h *= 2246822519u;
    h ^= h >> 13;
    h *= 3266489917u;
    h ^= h >> 16;
    // Uses the low 24 bits: 0 gives -1 and 0xFFFFFF gives 1.
    return (h & 0xFFFFFF) / double(0xFFFFFF) * 2 - 1;
}

}  // namespace

void Mesh::triangle(const Vertex& a, const Vertex& b, const Vertex& c) {
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
}

// Takes the corners in order around the edge and splits along the diagonal a to c, so both halves
// keep the winding.
void Mesh::quad(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d) {
    triangle(a, b, c);
    triangle(a, c, d);
}

// The other mesh must not be this one, because vector::insert does not accept a range from its own
// vector.
void Mesh::append(const Mesh& other) {
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
}

// The callback edits vertices in place and must not add or remove any, which would invalidate the
// loop.
void Mesh::for_each(const std::function<void(Vertex&)>& f) {
    for (Vertex& v : vertices) f(v);
}

std::vector<std::array<double, 9>> Mesh::triangles() const {
    std::vector<std::array<double, 9>> out;
    // Comparing i + 2 avoids the unsigned wrap that size() - 2 would have on an empty mesh; an
    // incomplete last triangle is dropped.
    for (std::size_t i = 0; i + 2 < vertices.size(); i += 3) {
        const Vec3 a = vertices[i].position, b = vertices[i + 1].position, c = vertices[i + 2].position;
        out.push_back({a.x, a.y, a.z, b.x, b.y, b.z, c.x, c.y, c.z});
    }
    return out;
}

Frame translated(Vec3 origin) {
    return Frame{origin};
}

// Yaw is in radians about z: a quarter turn puts local x on +y.
Frame yawed(Vec3 origin, double yaw) {
    const double c = std::cos(yaw), s = std::sin(yaw);
    return Frame{origin, {c, s, 0}, {-s, c, 0}, {0, 0, 1}};
}

// Frame at a whose z axis points to b. The points must differ, or there is no direction to
// normalize.
Frame along(Vec3 a, Vec3 b) {
    const Vec3 z = normalized(b - a);
    // A helper parallel to z would make the cross product zero, so steep directions switch to the
    // x axis. For b straight above a, the frame gets x = (0, -1, 0) and y = (1, 0, 0).
    const Vec3 helper = std::abs(z.z) < 0.9 ? Vec3{0, 0, 1} : Vec3{1, 0, 0};
    const Vec3 x = normalized(cross(helper, z));
    return Frame{a, x, cross(z, x), z};
}

// h holds half extents, so the box reaches from -h to h around the frame's origin.
void add_box(Mesh& mesh, const Frame& f, Vec3 h, const Paint& paint) {
    struct Face {
        Vec3 n, s, t;  // normal, then two in-plane axes with s x t = n
    };
    const Face faces[] = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}},
                          {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                          {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {1, 0, 0}, {0, -1, 0}}};
    for (const Face& face : faces) {
        const Vec3 hn{face.n.x * h.x, face.n.y * h.y, face.n.z * h.z};
        const Vec3 hs{face.s.x * h.x, face.s.y * h.y, face.s.z * h.z};
        const Vec3 ht{face.t.x * h.x, face.t.y * h.y, face.t.z * h.z};
        // Texture coordinates follow the real face size, centred on the face, so texture density
        // doesn't depend on the box: a half length of 840 at a scale of 1/48 runs from -17.5 to
        // 17.5.
        const double ls = length(hs), lt = length(ht);
        Vertex corner[4];
        const double sgn[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (int k = 0; k < 4; ++k) {
            const Vec3 local = hn + hs * sgn[k][0] + ht * sgn[k][1];
            // v grows downwards in the image, t upwards on the face.
            corner[k] = make(f.point(local), f.direction(face.n), (sgn[k][0] * ls) * paint.uvScale,
                             (-sgn[k][1] * lt) * paint.uvScale, paint);
        }
        mesh.quad(corner[0], corner[1], corner[2], corner[3]);
    }
}

// Rings count from the +z pole to the -z pole. At least two are needed, since one yields no
// triangles, and the radii must be non-zero because the normals divide by them.
void add_ellipsoid(Mesh& mesh, const Frame& f, Vec3 r, int rings, int segments, const Paint& paint) {
    auto at = [&](int i, int j) {
        const double theta = kPi * i / rings, phi = 2 * kPi * j / segments;
        const Vec3 unit{std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), std::cos(theta)};
        const Vec3 p{unit.x * r.x, unit.y * r.y, unit.z * r.z};
        // Dividing by the radii gives the true surface normal, not the direction from the centre.
        // With r = {1, 1, 4}, a unit point (0.7, 0, 0.7) gives (0.7, 0, 0.18), nearly horizontal
        // as on the side of a tall shape.
        const Vec3 n{unit.x / r.x, unit.y / r.y, unit.z / r.z};
        return make(f.point(p), f.direction(n), paint.uvScale * j / segments, paint.uvScale * i / rings,
                    paint);
    };
    for (int i = 0; i < rings; ++i) {
        for (int j = 0; j < segments; ++j) {
            const Vertex a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
            // At the first ring a and d meet in the pole, and at the last b and c do, so the
            // triangle that would have no area is left out. 8 rings and 12 segments give 168
            // triangles.
            if (i > 0) mesh.triangle(a, b, d);
            if (i < rings - 1) mesh.triangle(b, c, d);
        }
    }
}

void add_sphere(Mesh& mesh, const Frame& f, double radius, int rings, int segments, const Paint& paint) {
    add_ellipsoid(mesh, f, {radius, radius, radius}, rings, segments, paint);
}

// The ring lies in the frame's xy plane; i steps around it and j around its cross-section.
void add_torus(Mesh& mesh, const Frame& f, double major, double minor, int rings, int segments,
               const Paint& paint) {
    auto at = [&](int i, int j) {
        const double a = 2 * kPi * i / rings, b = 2 * kPi * j / segments;
        const Vec3 centre{std::cos(a) * major, std::sin(a) * major, 0};
        const Vec3 n{std::cos(a) * std::cos(b), std::sin(a) * std::cos(b), std::sin(b)};
        return make(f.point(centre + n * minor), f.direction(n), paint.uvScale * 2 * i / rings,
                    paint.uvScale * 0.5 * j / segments, paint);
    };
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < segments; ++j) mesh.quad(at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
}

// Runs from z = 0 with radius r0 to z = height with radius r1. The height must not be zero, as the
// slope divides by it.
void add_tube(Mesh& mesh, const Frame& f, double height, double r0, double r1, int segments, bool caps,
              const Paint& paint) {
    // Tilts the side normals to suit the taper: r0 = 1, r1 = 0 and height 2 give 0.5, and (1, 0,
    // 0.5) is perpendicular to the edge (-1, 0, 2).
    const double slope = (r0 - r1) / height;
    auto side = [&](int j, bool top) {
        const double a = 2 * kPi * j / segments, r = top ? r1 : r0;
        const Vec3 radial{std::cos(a), std::sin(a), 0};
        const Vec3 p = radial * r + Vec3{0, 0, top ? height : 0};
        return make(f.point(p), f.direction(radial + Vec3{0, 0, slope}), paint.uvScale * j / segments,
                    top ? 0 : paint.uvScale * height / std::max(r0 + r1, 1e-6), paint);
    };
    for (int j = 0; j < segments; ++j) {
        const Vertex a = side(j, false), b = side(j + 1, false), c = side(j + 1, true), d = side(j, true);
        // With a zero top radius c and d are the same point, so one triangle per segment is
        // enough.
        if (r1 > 1e-9)
            mesh.quad(a, b, c, d);
        else
            mesh.triangle(a, b, c);
    }
    if (!caps) return;
    for (int top = 0; top < 2; ++top) {
        const double r = top ? r1 : r0, z = top ? height : 0;
        if (r <= 1e-9) continue;
        const Vec3 n{0, 0, top ? 1.0 : -1.0};
        // Caps have their own vertices with a flat normal, which keeps the rim sharp. Their
        // texture coordinates cover a circle in the image and ignore uvScale.
        const Vertex centre = make(f.point({0, 0, z}), f.direction(n), 0.5, 0.5, paint);
        for (int j = 0; j < segments; ++j) {
            const double a0 = 2 * kPi * j / segments, a1 = 2 * kPi * (j + 1) / segments;
            const Vertex p0 = make(f.point({std::cos(a0) * r, std::sin(a0) * r, z}), f.direction(n),
                                   0.5 + 0.5 * std::cos(a0), 0.5 - 0.5 * std::sin(a0), paint);
            const Vertex p1 = make(f.point({std::cos(a1) * r, std::sin(a1) * r, z}), f.direction(n),
                                   0.5 + 0.5 * std::cos(a1), 0.5 - 0.5 * std::sin(a1), paint);
            // The bottom cap is seen from below, so its order is reversed to face outwards.
            if (top)
                mesh.triangle(centre, p0, p1);
            else
                mesh.triangle(centre, p1, p0);
        }
    }
}

void add_lowpoly_blob(Mesh& mesh, const Frame& f, Vec3 r, unsigned seed, double jitter, const Paint& paint) {
    // Octahedron subdivided once per face into four, corners pushed out to the unit sphere and
    // jittered; shared corners get the same jitter so the blob stays closed.
    const Vec3 axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    const int faces[8][3] = {{0, 2, 4}, {2, 1, 4}, {1, 3, 4}, {3, 0, 4},
                             {2, 0, 5}, {1, 2, 5}, {3, 1, 5}, {0, 3, 5}};
    auto jittered = [&](Vec3 p) {
        p = normalized(p);
        // Rounding to steps of 1/97 gives a corner the same key from each face that reaches it,
        // despite tiny differences in the arithmetic. Adding 2 keeps the terms positive: x = 1
        // becomes 291 and x = -1 becomes 97.
        const unsigned key =
            static_cast<unsigned>(std::lround((p.x + 2) * 97) * 7919 + std::lround((p.y + 2) * 97) * 104729 +
                                  std::lround((p.z + 2) * 97));
        const double k = 1 + jitter * hash_unit(seed, key);
        return Vec3{p.x * r.x * k, p.y * r.y * k, p.z * r.z * k};
    };
    auto emit = [&](Vec3 a, Vec3 b, Vec3 c) {
        const Vec3 pa = f.point(jittered(a)), pb = f.point(jittered(b)), pc = f.point(jittered(c));
        // The normal is taken after jittering and shared by the three corners, which gives flat
        // facets.
        const Vec3 n = normalized(cross(pb - pa, pc - pa));
        mesh.triangle(make(pa, n, 0, 0, paint), make(pb, n, paint.uvScale, 0, paint),
                      make(pc, n, 0.5 * paint.uvScale, paint.uvScale, paint));
    };
    for (const auto& t : faces) {
        const Vec3 a = axes[t[0]], b = axes[t[1]], c = axes[t[2]];
        const Vec3 ab = normalized(a + b), bc = normalized(b + c), ca = normalized(c + a);
        emit(a, ab, ca);
        emit(ab, b, bc);
        emit(ca, bc, c);
        emit(ab, bc, ca);
    }
}

// Lies at height z facing up. Texture coordinates come from the position itself, so grids with the
// same uvScale line up where they meet.
void add_grid(Mesh& mesh, double x0, double y0, double x1, double y1, double z, int nx, int ny,
              const Paint& paint) {
    auto at = [&](int i, int j) {
        const double x = x0 + (x1 - x0) * i / nx, y = y0 + (y1 - y0) * j / ny;
        return make({x, y, z}, {0, 0, 1}, x * paint.uvScale, -y * paint.uvScale, paint);
    };
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < ny; ++j) mesh.quad(at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
}

// The four tangent bytes depend on materialType: a tangent with its sign for 2 and 5, the face
// normal for 3, otherwise the vertex colour. Painted colours are therefore not written for 2, 3
// and 5.
kaz_writer::Bytes encode(const Mesh& mesh, int materialType) {
    std::vector<kaz_writer::FileVertex> out;
    out.reserve(mesh.vertices.size());
    for (std::size_t i = 0; i + 2 < mesh.vertices.size(); i += 3) {
        const Vertex* tri[3] = {&mesh.vertices[i], &mesh.vertices[i + 1], &mesh.vertices[i + 2]};
        const Vec3 e1 = tri[1]->position - tri[0]->position, e2 = tri[2]->position - tri[0]->position;
        const Vec3 face = normalized(cross(e1, e2));
        // Tangent along +u and bitangent along +v, from the texture coordinates.
        const double du1 = tri[1]->u - tri[0]->u, dv1 = tri[1]->v - tri[0]->v;
        const double du2 = tri[2]->u - tri[0]->u, dv2 = tri[2]->v - tri[0]->v;
        // Zero when the texture coordinates span no area; the default axes above the division then
        // stay in use.
        const double det = du1 * dv2 - du2 * dv1;
        Vec3 tangent{1, 0, 0}, bitangent{0, 1, 0};
        if (std::abs(det) > 1e-12) {
            tangent = (e1 * dv2 - e2 * dv1) * (1 / det);
            bitangent = (e2 * du1 - e1 * du2) * (1 / det);
        }
        const int order[3] = {0, kReverseWinding ? 2 : 1, kReverseWinding ? 1 : 2};
        for (int k : order) {
            const Vertex& v = *tri[k];
            kaz_writer::FileVertex fv;
            fv.position = {float(v.position.x), float(v.position.y), float(v.position.z)};
            fv.normal = {float(v.normal.x), float(v.normal.y), float(v.normal.z)};
            fv.uv = {float(v.u), float(v.v)};
            fv.bones = v.bones;
            fv.weights = v.weights;
            if (materialType == 2 || materialType == 5) {
                // Removes the part along this vertex's normal, so the tangent is perpendicular to
                // it even where normals are smoothed across faces.
                Vec3 t = tangent - v.normal * dot(v.normal, tangent);
                // Nothing is left when the tangent is parallel to the normal, as with the default
                // (1, 0, 0) on a face towards +x; the cross product then supplies (0, -1, 0).
                if (length(t) < 1e-9) t = normalized(cross(v.normal, Vec3{0, 0, 1}));
                t = normalized(t);
                // The shader builds the bitangent as (T x N) times the sign.
                const double sign = dot(cross(t, v.normal), bitangent) >= 0 ? 1 : -1;
                fv.tangent = {unit_byte(t.x), unit_byte(t.y), unit_byte(t.z), unit_byte(sign)};
            } else if (materialType == 3) {
                fv.tangent = {unit_byte(face.x), unit_byte(face.y), unit_byte(face.z), 255};
            } else {
                fv.tangent = v.colour;
            }
            out.push_back(fv);
        }
    }
    return kaz_writer::vertex_bytes(out);
}

}  // namespace kaz_content
