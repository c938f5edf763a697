/*
 * Turns a ModelFile description into bytes in memory, and can save or patch those bytes.
 * write_model_file lays down a header with empty offsets, lets eight section writers append to one
 * shared Out in a fixed order, then fills the offsets in. The writers do not check the
 * description: counts come from vector sizes, and lists without a count of their own must agree
 * with the submodels or bones elsewhere in the model. The remaining functions build vertices,
 * textures, properties and a complete sample model for callers to start from.
 */
#include "tools/model_writer/model_file_writer.h"

#include <bit>

#include <kaz/runtime/file_replace.h>

namespace kaz_writer {

namespace {

// Grows by appending; nothing here goes back to change a byte, which is why offsets are patched
// afterwards with poke_u32.
class Out {
  public:
    Bytes bytes;

    // The position the next byte will take. It is cut to 32 bits, as the file's offsets are, so
    // the output must stay below 4 GiB.
    std::uint32_t tell() const { return static_cast<std::uint32_t>(bytes.size()); }
    // Keeps the low eight bits: 256 is written as 0 and -1 as 255. A vector of 256 entries would
    // therefore announce none and still write them all.
    void u8(int v) { bytes.push_back(static_cast<std::uint8_t>(v)); }
    void u16(int v) {
        u8(v & 0xFF);
        u8((v >> 8) & 0xFF);
    }
    // Lowest byte first, whatever the host's own order: 0x12345678 becomes 78 56 34 12.
    void u32(std::uint32_t v) {
        for (int shift = 0; shift < 32; shift += 8) u8(static_cast<int>((v >> shift) & 0xFF));
    }
    // Writes the float's bit pattern, not its rounded value: 1.0f is 0x3F800000 and becomes 00 00
    // 80 3F.
    void f32(float v) { u32(std::bit_cast<std::uint32_t>(v)); }
    // A NUL inside s is copied too, and would end the string early for a reader that stops at the
    // first one.
    void string(std::string_view s) {
        bytes.insert(bytes.end(), s.begin(), s.end());
        u8(0);
    }
    void raw(const Bytes& b) { bytes.insert(bytes.end(), b.begin(), b.end()); }
    // Writes no count, so the reader has to know the length from the layout.
    void floats(const auto& values) {
        for (float v : values) f32(v);
    }
    void frame(const FileFrame& f) {
        floats(f.position);
        floats(f.to);
        floats(f.up);
    }
};

void write_textures(Out& out, const ModelFile& m) {
    out.u8(static_cast<int>(m.textures.size()));
    for (const FileTexture& t : m.textures) {
        out.string(t.name);
        // The compiled flag picks one of two entry shapes. Pixels go out without a length, so they
        // must be exactly width * height * 4 bytes or all that follows shifts; a 4 by 2 texture
        // needs 32.
        if (m.compiledFlag != 0) {
            out.floats(t.rect);
        } else {
            out.u16(t.width);
            out.u16(t.height);
            out.u8(t.flag);
            out.raw(t.pixels);
        }
    }
}

void write_materials(Out& out, const ModelFile& m) {
    out.u8(static_cast<int>(m.materials.size()));
    for (const FileMaterial& mat : m.materials) {
        out.string(mat.name);
        out.u8(mat.type);
        for (int v : {mat.reflectivity, mat.damping, mat.celSteps, mat.rimPower, mat.rimFactor}) out.u8(v);
        // The optional blocks depend on the type and keep this order. Type 5 gets both the normal
        // map block and the reflection block, type 3 just the outline, types 0 and 1 neither.
        if (mat.type == 2 || mat.type == 5) {
            for (int v : {mat.normalMapFactor, mat.minSamples, mat.maxSamples, mat.heightMapScale}) out.u8(v);
        }
        if (mat.type == 3) {
            out.u8(mat.outlineThickness);
            for (int v : mat.outlineColour) out.u8(v);
        }
        if (mat.type == 4 || mat.type == 5) {
            out.string(mat.reflectionMap);
            out.u8(mat.reflectionFactor);
        }
    }
}

// Writes no submodel count, since write_model_file has already put it in the header.
void write_submodels(Out& out, const ModelFile& m) {
    for (const FileSubmodel& s : m.submodels) {
        // The size is in bytes, not vertices: one triangle of 44-byte vertices gives 132.
        out.u32(static_cast<std::uint32_t>(s.vertices.size()));
        out.raw(s.vertices);
        out.string(s.material);
        out.string(s.texture);
        out.string(s.normalMap);
        out.u8(s.visible);
        // The two reserved lists differ in shape: groups have a u32 count and then a u8 length
        // each, while the values are one flat list behind a u32 count.
        out.u32(static_cast<std::uint32_t>(s.reservedGroups.size()));
        for (const auto& group : s.reservedGroups) {
            out.u8(static_cast<int>(group.size()));
            for (std::uint32_t v : group) out.u32(v);
        }
        out.u32(static_cast<std::uint32_t>(s.reservedValues.size()));
        for (std::uint32_t v : s.reservedValues) out.u32(v);
    }
}

// The type byte decides what follows. A type other than 0, 1 or 2 has no value, so its type byte
// is all that is written.
void write_property(Out& out, const FileProperty& p) {
    out.u8(p.type);
    if (p.type == 0) {
        out.f32(p.number);
    } else if (p.type == 1) {
        out.string(p.text);
    } else if (p.type == 2) {
        out.u8(p.closed);
        out.u8(0);
        out.u8(0);
        // The count is one byte but the zero block uses the full number, so records must lie in 0
        // to 255 for the two to agree; 2 records give 72 zero bytes.
        out.u8(p.records);
        out.raw(Bytes(static_cast<std::size_t>(p.records) * 36, 0));
        out.u8(static_cast<int>(p.points.size()));
        for (const FileFrame& f : p.points) out.frame(f);
    }
}

void write_nodes(Out& out, const ModelFile& m) {
    // A nodeTypeCount of 0 or more replaces the derived byte without changing the entries written,
    // so a caller can make the two disagree. Left at -1, two types write 8.
    out.u8(m.nodeTypeCount >= 0 ? m.nodeTypeCount : static_cast<int>(m.nodeTypes.size()) * 4);
    for (const FileNodeType& t : m.nodeTypes) {
        out.string(t.name);
        out.string(t.second);
        out.f32(t.number);
    }
    out.u8(static_cast<int>(m.nodes.size()));
    for (const FileNode& n : m.nodes) {
        out.u8(n.type);
        out.frame(n.frame);
        out.u8(n.hasLight ? 1 : 0);
        if (n.hasLight) out.floats(n.light);
        out.u8(static_cast<int>(n.properties.size()));
        for (const FileProperty& p : n.properties) write_property(out, p);
    }
    for (int v : m.ambient) out.u8(v);
}

// With no triangles the section is a single zero u32, and any regions are left out. Both sizes are
// in bytes.
void write_collision(Out& out, const ModelFile& m) {
    out.u32(static_cast<std::uint32_t>(m.colTriangles.size()));
    if (m.colTriangles.empty()) return;
    out.raw(m.colTriangles);
    out.u32(static_cast<std::uint32_t>(m.colRegions.size()));
    out.raw(m.colRegions);
}

void write_rig(Out& out, const ModelFile& m) {
    out.u8(static_cast<int>(m.bones.size()));
    for (const FileBone& b : m.bones) {
        out.floats(b.dq);
        out.u8(b.parent);
        out.u8(b.extra);
    }
}

void write_animations(Out& out, const ModelFile& m) {
    out.u8(static_cast<int>(m.animations.size()));
    for (const FileAnimation& a : m.animations) {
        out.string(a.name);
        out.u8(static_cast<int>(a.keyframes.size()));
        for (const FileKeyframe& k : a.keyframes) {
            out.f32(k.time);
            // No bone count is written per keyframe, so each must hold one array per bone of the
            // rig. With three bones a keyframe takes 4 + 3 * 32 = 100 bytes.
            for (const auto& dq : k.bones) out.floats(dq);
        }
    }
}

void write_extra(Out& out, const ModelFile& m) {
    out.u8(static_cast<int>(m.extras.size()));
    for (const FileExtraEntry& e : m.extras) {
        out.string(e.name);
        // The number of lists is not written either; it has to equal the submodel count in the
        // header.
        for (const auto& values : e.perSubmodel) {
            out.u32(static_cast<std::uint32_t>(values.size()));
            for (std::uint32_t v : values) out.u32(v);
        }
    }
}

}  // namespace

// Eight floats and three groups of four bytes make 44 bytes per vertex, packed without padding, in
// the order the layout expects.
Bytes vertex_bytes(const std::vector<FileVertex>& vertices) {
    Out out;
    for (const FileVertex& v : vertices) {
        out.floats(v.position);
        out.floats(v.normal);
        out.floats(v.uv);
        for (auto colour : {v.tangent, v.bones, v.weights}) {
            for (int b : colour) out.u8(b);
        }
    }
    return out.bytes;
}

// Triangle t is the same right triangle moved t along x, with uv copied from x and y: t = 1 gives
// (1, 0), (2, 0) and (1, 1). Zero or a negative count gives no bytes.
Bytes triangle_bytes(int triangles) {
    std::vector<FileVertex> vertices;
    for (int t = 0; t < triangles; ++t) {
        const float base = static_cast<float>(t);
        for (auto corner : {std::array<float, 3>{base, 0, 0}, {base + 1, 0, 0}, {base, 1, 0}}) {
            vertices.push_back(FileVertex{.position = corner, .uv = {corner[0], corner[1]}});
        }
    }
    return vertex_bytes(vertices);
}

// Appends one rgba group per pixel, which keeps the size that write_textures relies on; a zero
// width or height leaves the pixels empty.
FileTexture solid_texture(std::string name, int width, int height, std::array<std::uint8_t, 4> rgba) {
    FileTexture t{.name = std::move(name), .width = width, .height = height};
    for (int p = 0; p < width * height; ++p) t.pixels.insert(t.pixels.end(), rgba.begin(), rgba.end());
    return t;
}

FileProperty number_property(float value) {
    return FileProperty{.type = 0, .number = value};
}
FileProperty text_property(std::string text) {
    return FileProperty{.type = 1, .text = std::move(text)};
}
FileProperty path_property(int closed, std::vector<FileFrame> points, int records) {
    return FileProperty{.type = 2, .closed = closed, .records = records, .points = std::move(points)};
}

WrittenFile write_model_file(const ModelFile& m) {
    Out out;
    out.string(m.magic);
    const std::uint32_t table = out.tell();
    // Reserves eight offsets and two words that stay zero. With the default magic of 21 characters
    // and its NUL, the table starts at byte 22, the flag is at 62, the submodel count at 63 and
    // the first section at 64.
    for (int word = 0; word < 10; ++word) out.u32(0);
    out.u8(m.compiledFlag);
    out.u8(static_cast<int>(m.submodels.size()));

    WrittenFile written;
    using Writer = void (*)(Out&, const ModelFile&);
    // The order must match FileSection, because WrittenFile::offset uses the enum value as an
    // index into the offsets recorded here.
    const Writer writers[] = {write_textures,  write_materials, write_submodels,  write_nodes,
                              write_collision, write_rig,       write_animations, write_extra};
    for (std::size_t s = 0; s < 8; ++s) {
        written.offsets[s] = out.tell();
        writers[s](out, m);
    }
    // The words already exist, so this overwrites them and moves nothing. Collision, section 4,
    // has its offset at 22 + 16 = 38 with the default magic.
    for (std::size_t s = 0; s < 8; ++s) poke_u32(out.bytes, table + 4 * s, written.offsets[s]);
    written.bytes = std::move(out.bytes);
    return written;
}

bool save_bytes(const Bytes& bytes, const std::string& path) {
    return static_cast<bool>(rt::file_replace(path, bytes));
}

// at() throws std::out_of_range for a position past the end; patching does not grow the vector.
void poke_u8(Bytes& bytes, std::size_t at, std::uint8_t value) {
    bytes.at(at) = value;
}

// Bytes are checked one at a time, so a position two short of the end changes two bytes before it
// throws.
void poke_u32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i)
        bytes.at(at + i) = static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF);
}

// The parts depend on each other: two submodels call for two lists in the extra entry, and three
// bones for three arrays in each keyframe. The compiled flag stays 0, so the textures are written
// with their pixels.
ModelFile full_model_file() {
    ModelFile m;
    m.textures = {solid_texture("Skin", 4, 2, {200, 100, 50, 255}),
                  solid_texture("Bumps", 2, 2, {128, 128, 255, 255})};
    m.textures[1].flag = 3;
    m.materials = {
        FileMaterial{.name = "Basic", .type = 0, .reflectivity = 127, .damping = 20},
        FileMaterial{.name = "Vertex", .type = 1, .celSteps = 4, .rimPower = 3, .rimFactor = 127},
        FileMaterial{.name = "Fragment",
                     .type = 2,
                     .normalMapFactor = 255,
                     .minSamples = 4,
                     .maxSamples = 16,
                     .heightMapScale = 255},
        FileMaterial{.name = "Outline", .type = 3, .outlineThickness = 25, .outlineColour = {255, 0, 51}},
        FileMaterial{.name = "Sphere", .type = 4, .reflectionMap = "Skin", .reflectionFactor = 255},
        FileMaterial{.name = "Reflect",
                     .type = 5,
                     .normalMapFactor = 0,
                     .reflectionMap = "Nowhere",
                     .reflectionFactor = 51},
    };
    // The first submodel names a material and textures defined above; the second names textures
    // this model does not contain, is hidden, and fills both reserved lists with uneven lengths.
    m.submodels = {
        FileSubmodel{
            .vertices = triangle_bytes(2), .material = "Fragment", .texture = "Skin", .normalMap = "Bumps"},
        FileSubmodel{.vertices = triangle_bytes(1),
                     .material = "Outline",
                     .texture = "TexDefault",
                     .normalMap = "NomDefault",
                     .visible = 0,
                     .reservedGroups = {{1, 2, 3}, {4}},
                     .reservedValues = {5, 6, 7, 8, 9}},
    };
    m.nodeTypes = {{.name = "Spawn", .second = "unused", .number = 1.5f}, {.name = "Lamp", .number = -2}};
    // The points give whole distances: a to b is 5, b to c is 12, and closing the path from c back
    // to a is 13.
    const FileFrame a{.position = {0, 0, 0}}, b{.position = {3, 4, 0}}, c{.position = {3, 4, 12}};
    // The valueless type 7 property sits before a number, so a reader that skips too much or too
    // little for it will not get 9.
    m.nodes = {
        FileNode{
            .type = 0,
            .frame = {.position = {1, 2, 3}, .to = {1, 0, 1}, .up = {0, 0, 2}},
            .properties = {number_property(2.5f), text_property("hello"), path_property(1, {a, b, c}, 2)}},
        FileNode{.type = 4,
                 .frame = {.position = {-1, 0, 0}},
                 .hasLight = true,
                 .light = {1, 2, 3, 100, 1, 0.5f, 0.25f, 2},
                 .properties = {path_property(0, {a, b}), FileProperty{.type = 7}, number_property(9)}},
    };
    m.ambient = {255, 0, 51};
    m.colTriangles = Bytes(48 * 2, 0);
    // Each byte holds its own index, 0 to 95, so a block read from the wrong place shows.
    for (std::size_t i = 0; i < m.colTriangles.size(); ++i) m.colTriangles[i] = static_cast<std::uint8_t>(i);
    m.colRegions = Bytes(40, 7);
    m.bones = {FileBone{.parent = 0, .extra = 9}, FileBone{.dq = {0, 0, 0, 1, 0.5f, 0, 0, 0}, .parent = 0},
               FileBone{.dq = {0, 0, 0.6f, 0.8f, 0, 0, 0, 0}, .parent = 1, .extra = 255}};
    const std::array<float, 8> id{0, 0, 0, 1, 0, 0, 0, 0}, turned{0, 0, 0.6f, 0.8f, 0, 0, 0, 0};
    m.animations = {
        FileAnimation{
            .name = "Walk",
            .keyframes = {{.time = 0, .bones = {id, id, turned}}, {.time = 1, .bones = {turned, id, id}}}},
        FileAnimation{.name = "Idle", .keyframes = {{.time = 0.5f, .bones = {id, turned, id}}}},
    };
    m.extras = {FileExtraEntry{.name = "Extra", .perSubmodel = {{1, 2}, {}}}};
    return m;
}

}  // namespace kaz_writer
