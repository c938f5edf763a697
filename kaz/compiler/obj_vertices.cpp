#include <kaz/compiler/obj_vertices.h>

#include <cstring>
#include <vector>

#include <kaz/compiler/obj_import.h>
#include <kaz/model/globals.h>
#include <kaz/runtime/gpu/vertex.h>

namespace {

constexpr std::size_t kVertexBytes = 44;

template <class List>
const auto& element(const List& list, std::uint32_t index) {
    return index < list.size() ? list[index] : list[0];
}

// Calls vertex(corner) for the three corners of every triangle, in the order they are written.
template <class Vertex>
void for_each_triangle_corner(const ObjStatements& s, Vertex&& vertex) {
    std::size_t face = 0;
    for (std::size_t f = 0; f < s.faceCorners.size(); ++f) {
        const std::size_t corners = s.faceCorners[f];
        for (std::size_t k = corners - 2; k >= 1; --k) {
            vertex(s.corners[face + k + 1]);
            vertex(s.corners[face + k]);
            vertex(s.corners[face]);
        }
        face += corners;
    }
}

// The vertex bytes are written once, into storage reserved for all of them, through a small block
// that stays in the cache (so the storage is neither zero-filled first nor grown into).
std::vector<std::uint8_t> vertex_bytes(const ObjStatements& s) {
    std::size_t triangles = 0;
    for (std::size_t f = 0; f < s.faceCorners.size(); ++f) triangles += s.faceCorners[f] - 2;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(triangles * 3 * kVertexBytes);
    std::uint8_t block[kVertexBytes * 96];
    std::size_t used = 0;
    for_each_triangle_corner(s, [&](const ObjCornerIndex& c) {
        std::uint8_t* v = block + used;
        std::memcpy(v, element(s.positions, c.position).data(), 12);
        std::memcpy(v + 12, element(s.normals, c.normal).data(), 12);
        std::memcpy(v + 24, element(s.texcoords, c.texture).data(), 8);
        std::memset(v + 32, 0, 12);
        used += kVertexBytes;
        if (used == sizeof block) {
            bytes.insert(bytes.end(), block, block + used);
            used = 0;
        }
    });
    bytes.insert(bytes.end(), block, block + used);
    return bytes;
}

}  // namespace

rt::VertexBuffer kaz__obj_vertex_buffer(const ObjStatements& statements) {
    if (rt::vertex_format_get_size(KAZ_format) == static_cast<int>(kVertexBytes))
        return rt::vertex_create_buffer_from_bytes(vertex_bytes(statements), KAZ_format);
    // Without the model layout (kaz_init not run) the vertex writes are refused one by one, each
    // with its report, as they always were.
    const rt::VertexBuffer buffer = rt::vertex_create_buffer();
    rt::vertex_begin(buffer, KAZ_format);
    for_each_triangle_corner(statements, [&](const ObjCornerIndex& c) {
        const auto& p = element(statements.positions, c.position);
        const auto& n = element(statements.normals, c.normal);
        const auto& t = element(statements.texcoords, c.texture);
        kaz_add_vertex_obsolete(buffer, p[0], p[1], p[2], n[0], n[1], n[2], t[0], t[1], 0, 0);
    });
    rt::vertex_end(buffer);
    return buffer;
}
