/*
 * Turns vertices written element by element, or handed over as whole bytes, into GL draws. Formats
 * are collected between begin and end in globals and become immutable layouts that buffers share,
 * so a buffer can outlive the deletion of its format. Writing or creating fills a record's CPU
 * bytes; the first upload or submit after a change copies them into that record's GL buffer, and a
 * draw then uses the current program and target. Raw draws skip the buffer records and stream
 * their bytes through one mesh per format id.
 */
#include <kaz/runtime/gpu/vertex.h>

#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include <kaz/runtime/gpu/internal.h>
#include <kaz/runtime/gpu/registry.h>
#include <kaz/runtime/report.h>

namespace rt {
namespace {

enum class ElementKind { position2d, position3d, normal, texcoord, colour };

struct Element {
    ElementKind kind;
    int offset = 0;
    int location = -1;  // attribute location, -1 when no attribute takes it
};

// Never changed once make_layout returns it, so formats, buffers and meshes can share one by
// pointer, and configure can tell a layout by its address.
struct Layout {
    std::vector<Element> elements;
    int stride = 0;
};

struct FormatRecord {
    std::shared_ptr<const Layout> layout;
    // Set for the format made by vertex_format_2d, which vertex_format_delete then ignores and
    // vertex_format_exists denies.
    bool internal = false;
};

// GL objects that draw vertices of one layout.
struct GpuMesh {
    gpu_detail::GlVertexArray vao;
    gpu_detail::GlBuffer vbo;
    std::shared_ptr<const Layout> configured;  // held so its address cannot be reused
};

// The CPU bytes are the master copy and the mesh is derived from them when needed. The layout is
// null until a format is given; writing is only true with a layout set.
struct BufferRecord {
    std::vector<std::uint8_t> bytes;
    // A buffer made on bytes it shares (a loaded file's) holds them here instead, with their owner,
    // until vertex_begin gives it bytes of its own: shared bytes are never written.
    std::shared_ptr<const void> owner;
    std::span<const std::uint8_t> shared;
    std::shared_ptr<const Layout> layout;
    VertexFormat format;
    bool frozen = false;
    bool writing = false;
    // Index into layout->elements of the element expected next; non-zero means the last vertex in
    // bytes is partly written.
    std::size_t next_element = 0;
    bool dirty = true;
    GpuMesh mesh;
};

std::span<const std::uint8_t> bytes_of(const BufferRecord& b) {
    return b.owner ? b.shared : std::span<const std::uint8_t>(b.bytes);
}

gpu_detail::Registry<FormatRecord> g_formats;
// These own their meshes' GL objects.
auto& g_buffers = gpu_detail::process_lifetime<gpu_detail::Registry<BufferRecord>>();
int g_internal_formats = 0;
bool g_building = false;
std::vector<ElementKind> g_building_elements;
VertexFormat g_format_2d;
// For raw draws (2-D drawing, text), by format id.
auto& g_stream_meshes = gpu_detail::process_lifetime<std::map<int, GpuMesh>>();

// Sizes in bytes, 4 for each float but 4 for a whole colour. Offsets, component counts and the
// size test in write_element all rest on these.
int element_size(ElementKind k) {
    switch (k) {
        case ElementKind::position2d:
            return 8;
        case ElementKind::position3d:
            return 12;
        case ElementKind::normal:
            return 12;
        case ElementKind::texcoord:
            return 8;
        case ElementKind::colour:
            return 4;
    }
    return 0;
}

// Places elements one after another without padding and gives each the attribute for its usage.
// For a 3-D position, a colour and a texcoord the offsets are 0, 12 and 16 and the stride is 24.
std::shared_ptr<const Layout> make_layout(const std::vector<ElementKind>& kinds) {
    auto layout = std::make_shared<Layout>();
    bool has_position = false, has_normal = false, has_texcoord = false;
    int colours = 0;
    for (const ElementKind k : kinds) {
        Element e{k, layout->stride, -1};
        switch (k) {
            case ElementKind::position2d:
            case ElementKind::position3d:
                // Only the first position takes the attribute; a later one keeps -1 and is not
                // read by shaders, yet still occupies its bytes in the vertex.
                if (!has_position) e.location = gpu_detail::kAttrPosition;
                has_position = true;
                break;
            case ElementKind::normal:
                if (!has_normal) e.location = gpu_detail::kAttrNormal;
                has_normal = true;
                break;
            case ElementKind::texcoord:
                if (!has_texcoord) e.location = gpu_detail::kAttrTexcoord;
                has_texcoord = true;
                break;
            case ElementKind::colour:
                // The first three colours take consecutive locations from kAttrColour; a fourth
                // gets none but must still be written.
                if (colours < 3) e.location = gpu_detail::kAttrColour + colours;
                ++colours;
                break;
        }
        layout->elements.push_back(e);
        layout->stride += element_size(k);
    }
    return layout;
}

void add_element(ElementKind kind) {
    if (!g_building) {
        report_error("vertex_format_add called outside vertex_format_begin/vertex_format_end");
        return;
    }
    g_building_elements.push_back(kind);
}

GLenum gl_primitive(Primitive p) {
    switch (p) {
        case Primitive::pointlist:
            return GL_POINTS;
        case Primitive::linelist:
            return GL_LINES;
        case Primitive::linestrip:
            return GL_LINE_STRIP;
        case Primitive::trianglelist:
            return GL_TRIANGLES;
        case Primitive::trianglestrip:
            return GL_TRIANGLE_STRIP;
        case Primitive::trianglefan:
            return GL_TRIANGLE_FAN;
    }
    return GL_TRIANGLES;
}

// Makes the mesh's GL objects on first use and describes the layout to the vertex array. Must run
// before bytes are sent, since it is what creates the buffer.
void configure(GpuMesh& mesh, const std::shared_ptr<const Layout>& shared) {
    const Layout& layout = *shared;
    if (!mesh.vao) {
        GLuint name = 0;
        // The glCreate calls give initialised objects, which the direct state access calls below
        // need; names from the glGen calls would have to be bound first.
        glCreateVertexArrays(1, &name);
        mesh.vao = gpu_detail::GlVertexArray(name);
        glCreateBuffers(1, &name);
        mesh.vbo = gpu_detail::GlBuffer(name);
    }
    // Compares addresses, not contents: a buffer begun again with the same format keeps its setup,
    // one given another format is described afresh.
    if (mesh.configured == shared) return;
    // Clears what an earlier layout enabled; otherwise an attribute the new layout lacks would go
    // on reading from the buffer at an old offset.
    for (GLuint loc = 0; loc < gpu_detail::kAttrCount; ++loc) glDisableVertexArrayAttrib(mesh.vao.get(), loc);
    glVertexArrayVertexBuffer(mesh.vao.get(), 0, mesh.vbo.get(), 0, layout.stride);
    for (const Element& e : layout.elements) {
        if (e.location < 0) continue;
        const auto loc = static_cast<GLuint>(e.location);
        glEnableVertexArrayAttrib(mesh.vao.get(), loc);
        const auto offset = static_cast<GLuint>(e.offset);
        if (e.kind == ElementKind::colour) {
            glVertexArrayAttribFormat(mesh.vao.get(), loc, 4, GL_UNSIGNED_BYTE, GL_TRUE, offset);
        } else {
            glVertexArrayAttribFormat(mesh.vao.get(), loc, element_size(e.kind) / 4, GL_FLOAT, GL_FALSE,
                                      offset);
        }
        glVertexArrayAttribBinding(mesh.vao.get(), loc, 0);
    }
    mesh.configured = shared;
}

// Gives the buffer its GL objects and sends its bytes when they changed since the last time.
void upload(BufferRecord& b) {
    configure(b.mesh, b.layout);
    if (!b.dirty) return;
    const std::span<const std::uint8_t> bytes = bytes_of(b);
    // Replaces the whole store but keeps the buffer's name, so the vertex array's attachment stays
    // valid. The frozen flag only picks the usage hint.
    glNamedBufferData(b.mesh.vbo.get(), static_cast<GLsizeiptr>(bytes.size()), bytes.data(),
                      b.frozen ? GL_STATIC_DRAW : GL_DYNAMIC_DRAW);
    b.dirty = false;
}

void draw_mesh(GpuMesh& mesh, int count, Primitive primitive, Texture texture) {
    if (!gpu_detail::prepare_program(texture)) return;
    gpu_detail::bind_current_target();
    glBindVertexArray(mesh.vao.get());
    glDrawArrays(gl_primitive(primitive), 0, count);
}

// Writes one element of the next vertex. Expects the element at the write position to be one of
// the kinds given; reports and ignores the write otherwise.
template <std::size_t N>
void write_element(VertexBuffer vbuff, std::initializer_list<ElementKind> accepted,
                   const std::uint8_t (&data)[N]) {
    BufferRecord* b = g_buffers.get(vbuff.id);
    if (b == nullptr) return;
    // Covers a buffer with no format yet and one whose vertex_end has run; it also keeps the index
    // and stride below valid.
    if (!b->writing || !b->layout || b->layout->elements.empty()) {
        report_error("Vertex written outside vertex_begin/vertex_end");
        return;
    }
    const Element& e = b->layout->elements[b->next_element];
    bool ok = false;
    for (const ElementKind k : accepted) ok = ok || k == e.kind;
    // The kind decides, not just the size: a normal and a 3-D position are both 12 bytes, yet
    // vertex_normal cannot fill a position. The size test keeps the memcpy within the element.
    if (!ok || static_cast<std::size_t>(element_size(e.kind)) != N) {
        report_error("Vertex element does not match the vertex format");
        return;
    }
    // The first element makes room for the whole vertex, zero-filled. This comes after the checks,
    // so a rejected write leaves the bytes and the position unchanged.
    if (b->next_element == 0)
        b->bytes.resize(b->bytes.size() + static_cast<std::size_t>(b->layout->stride), 0);
    // The vertex being written is the last stride bytes. With stride 24 and two finished vertices,
    // the third has base 48, and a texcoord at offset 16 lands on byte 64.
    const std::size_t base = b->bytes.size() - static_cast<std::size_t>(b->layout->stride);
    std::memcpy(b->bytes.data() + base + e.offset, data, N);
    b->next_element = (b->next_element + 1) % b->layout->elements.size();
}

template <std::size_t N>
void write_floats(VertexBuffer vbuff, std::initializer_list<ElementKind> accepted,
                  const double (&values)[N]) {
    std::uint8_t data[N * 4];
    for (std::size_t i = 0; i < N; ++i) {
        const float f = static_cast<float>(values[i]);
        std::memcpy(data + i * 4, &f, 4);
    }
    write_element(vbuff, accepted, data);
}

VertexBuffer add_buffer(std::vector<std::uint8_t> bytes, const FormatRecord* format, VertexFormat handle) {
    BufferRecord b;
    if (format != nullptr) {
        b.layout = format->layout;
        b.format = handle;
        const std::size_t stride = static_cast<std::size_t>(format->layout->stride);
        // Drops a partial last vertex: 50 bytes at stride 24 hold 2 whole vertices, so 48 bytes
        // stay.
        if (stride > 0) bytes.resize(bytes.size() / stride * stride);
    }
    b.bytes = std::move(bytes);
    return VertexBuffer(g_buffers.add(std::move(b)));
}

}  // namespace

void vertex_format_begin() {
    g_building = true;
    g_building_elements.clear();
}
void vertex_format_add_position() {
    add_element(ElementKind::position2d);
}
void vertex_format_add_position_3d() {
    add_element(ElementKind::position3d);
}
void vertex_format_add_normal() {
    add_element(ElementKind::normal);
}
void vertex_format_add_texcoord() {
    add_element(ElementKind::texcoord);
}
void vertex_format_add_colour() {
    add_element(ElementKind::colour);
}

VertexFormat vertex_format_end() {
    if (!g_building || g_building_elements.empty()) {
        report_error("vertex_format_end without any element");
        g_building = false;
        return VertexFormat{};
    }
    g_building = false;
    return VertexFormat(g_formats.add({make_layout(g_building_elements), false}));
}

// Buffers made with the format hold its layout themselves, so they can still be drawn and
// measured. An internal format is left alone without a report.
void vertex_format_delete(VertexFormat format) {
    const FormatRecord* f = g_formats.get(format.id);
    if (f == nullptr || f->internal) return;
    g_formats.remove(format.id);
}

bool vertex_format_exists(VertexFormat format) {
    const FormatRecord* f = g_formats.get(format.id);
    return f != nullptr && !f->internal;
}

int vertex_format_get_size(VertexFormat format) {
    const FormatRecord* f = g_formats.get(format.id);
    return f ? f->layout->stride : 0;
}

VertexBuffer vertex_create_buffer() {
    return add_buffer({}, nullptr, VertexFormat{});
}

VertexBuffer vertex_create_buffer_from_buffer(Buffer source, VertexFormat format) {
    const FormatRecord* f = g_formats.get(format.id);
    if (f == nullptr || !buffer_exists(source)) return VertexBuffer{};
    const auto bytes = buffer_read_bytes(source);
    return add_buffer(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), f, format);
}

VertexBuffer vertex_create_buffer_from_bytes(std::vector<std::uint8_t> bytes, VertexFormat format) {
    const FormatRecord* f = g_formats.get(format.id);
    if (f == nullptr) return VertexBuffer{};
    return add_buffer(std::move(bytes), f, format);
}

VertexBuffer vertex_create_buffer_sharing(std::span<const std::uint8_t> bytes,
                                          std::shared_ptr<const void> owner, VertexFormat format) {
    const FormatRecord* f = g_formats.get(format.id);
    if (f == nullptr || !owner) return VertexBuffer{};
    BufferRecord b;
    b.layout = f->layout;
    b.format = format;
    const std::size_t stride = static_cast<std::size_t>(f->layout->stride);
    b.shared = stride > 0 ? bytes.first(bytes.size() / stride * stride) : bytes;
    b.owner = std::move(owner);
    return VertexBuffer(g_buffers.add(std::move(b)));
}

// Copies before releasing the owner, as that may free the shared bytes. The contents do not
// change, so dirty is left alone and an existing GPU copy stays current.
void vertex_unshare(VertexBuffer vbuff) {
    BufferRecord* b = g_buffers.get(vbuff.id);
    if (b == nullptr || !b->owner) return;
    b->bytes.assign(b->shared.begin(), b->shared.end());
    b->shared = {};
    b->owner.reset();
}

// Copies from a byte offset, clamping negative arguments to 0 and stopping at the end of the
// source. From 100 bytes, with offset 20 and 4 vertices of 24 bytes, 96 are wanted and 80 are
// left; add_buffer trims these to 72, or 3 vertices.
VertexBuffer vertex_create_buffer_from_buffer_ext(Buffer source, VertexFormat format, int source_offset,
                                                  int vertex_count) {
    const FormatRecord* f = g_formats.get(format.id);
    if (f == nullptr || !buffer_exists(source)) return VertexBuffer{};
    const auto bytes = buffer_read_bytes(source);
    const std::size_t offset = static_cast<std::size_t>(std::max(source_offset, 0));
    const std::size_t wanted = static_cast<std::size_t>(std::max(vertex_count, 0)) * f->layout->stride;
    std::vector<std::uint8_t> copy;
    // An offset at or past the end gives a valid but empty buffer; the test also keeps the
    // subtraction below from wrapping.
    if (offset < bytes.size()) {
        const std::size_t n = std::min(wanted, bytes.size() - offset);
        copy.assign(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                    bytes.begin() + static_cast<std::ptrdiff_t>(offset + n));
    }
    return add_buffer(std::move(copy), f, format);
}

void vertex_delete_buffer(VertexBuffer vbuff) {
    BufferRecord* b = g_buffers.get(vbuff.id);
    if (b == nullptr) return;
    g_buffers.remove(vbuff.id);
}

bool vertex_exists(VertexBuffer vbuff) {
    return g_buffers.get(vbuff.id) != nullptr;
}

// Beginning again without vertex_end restarts the buffer from empty. Both error paths return
// before anything is cleared, so the old contents survive.
void vertex_begin(VertexBuffer vbuff, VertexFormat format) {
    BufferRecord* b = g_buffers.get(vbuff.id);
    const FormatRecord* f = g_formats.get(format.id);
    if (b == nullptr) return;
    if (b->frozen) {
        report_error("vertex_begin on a frozen vertex buffer");
        return;
    }
    if (f == nullptr) {
        report_error("vertex_begin with an invalid vertex format");
        return;
    }
    b->bytes.clear();
    b->owner.reset();  // shared bytes are never written: the new ones are the buffer's own
    b->shared = {};
    b->layout = f->layout;
    b->format = format;
    b->writing = true;
    b->next_element = 0;
    b->dirty = true;
}

void vertex_position(VertexBuffer vbuff, double x, double y) {
    write_floats(vbuff, {ElementKind::position2d}, {x, y});
}
void vertex_position_3d(VertexBuffer vbuff, double x, double y, double z) {
    write_floats(vbuff, {ElementKind::position3d}, {x, y, z});
}
void vertex_normal(VertexBuffer vbuff, double x, double y, double z) {
    write_floats(vbuff, {ElementKind::normal}, {x, y, z});
}
void vertex_texcoord(VertexBuffer vbuff, double u, double v) {
    write_floats(vbuff, {ElementKind::texcoord}, {u, v});
}
void vertex_float2(VertexBuffer vbuff, double a, double b) {
    write_floats(vbuff, {ElementKind::position2d, ElementKind::texcoord}, {a, b});
}
void vertex_float3(VertexBuffer vbuff, double a, double b, double c) {
    write_floats(vbuff, {ElementKind::position3d, ElementKind::normal}, {a, b, c});
}

// Red is the lowest byte: colour 33023 (0x0080FF) gives bytes 255, 128 and 0, followed by the
// alpha byte.
void vertex_colour(VertexBuffer vbuff, int colour, double alpha) {
    const std::uint8_t data[4] = {
        static_cast<std::uint8_t>(colour & 255), static_cast<std::uint8_t>((colour >> 8) & 255),
        static_cast<std::uint8_t>((colour >> 16) & 255), gpu_detail::alpha_byte(alpha)};
    write_element(vbuff, {ElementKind::colour}, data);
}

// The casts keep the low 8 bits, so 300 is stored as 44 and -1 as 255.
void vertex_ubyte4(VertexBuffer vbuff, int b0, int b1, int b2, int b3) {
    const std::uint8_t data[4] = {static_cast<std::uint8_t>(b0), static_cast<std::uint8_t>(b1),
                                  static_cast<std::uint8_t>(b2), static_cast<std::uint8_t>(b3)};
    write_element(vbuff, {ElementKind::colour}, data);
}

void vertex_end(VertexBuffer vbuff) {
    BufferRecord* b = g_buffers.get(vbuff.id);
    if (b == nullptr || !b->writing) return;
    // write_element added a full stride at the first element, so removing one stride drops exactly
    // the partial vertex.
    if (b->next_element != 0) b->bytes.resize(b->bytes.size() - static_cast<std::size_t>(b->layout->stride));
    b->writing = false;
    b->next_element = 0;
    b->dirty = true;
}

void vertex_freeze(VertexBuffer vbuff) {
    BufferRecord* b = g_buffers.get(vbuff.id);
    if (b == nullptr) return;
    // Ends writing first: write_element tests writing, not frozen, so an open buffer would
    // otherwise still accept elements.
    if (b->writing) vertex_end(vbuff);
    b->frozen = true;
}

bool vertex_is_frozen(VertexBuffer vbuff) {
    const BufferRecord* b = g_buffers.get(vbuff.id);
    return b != nullptr && b->frozen;
}

// Needs a layout and a non-zero stride to divide by. During writing, a vertex counts from its
// first element on.
int vertex_get_number(VertexBuffer vbuff) {
    const BufferRecord* b = g_buffers.get(vbuff.id);
    if (b == nullptr || !b->layout || b->layout->stride == 0) return 0;
    return static_cast<int>(bytes_of(*b).size() / static_cast<std::size_t>(b->layout->stride));
}

int vertex_get_buffer_size(VertexBuffer vbuff) {
    const BufferRecord* b = g_buffers.get(vbuff.id);
    return b ? static_cast<int>(bytes_of(*b).size()) : 0;
}

VertexFormat vertex_get_format(VertexBuffer vbuff) {
    const BufferRecord* b = g_buffers.get(vbuff.id);
    return b ? b->format : VertexFormat{};
}

void vertex_upload(VertexBuffer vbuff) {
    BufferRecord* b = g_buffers.get(vbuff.id);
    // These tests come before the context is asked for, so an invalid, empty or half-written
    // buffer never leads to a GL call.
    if (b == nullptr || !b->layout || b->writing || vertex_get_number(vbuff) == 0) return;
    if (!gpu_detail::ensure_context()) return;
    upload(*b);
}

void vertex_submit(VertexBuffer vbuff, Primitive primitive, Texture texture) {
    BufferRecord* b = g_buffers.get(vbuff.id);
    if (b == nullptr || !b->layout || b->writing) return;
    const int count = vertex_get_number(vbuff);
    if (count == 0 || !gpu_detail::ensure_context()) return;
    upload(*b);
    draw_mesh(b->mesh, count, primitive, texture);
}

Buffer buffer_create_from_vertex_buffer(VertexBuffer vbuff, BufferKind kind, int) {
    const BufferRecord* b = g_buffers.get(vbuff.id);
    if (b == nullptr) return Buffer{};
    return buffer_create_from_bytes(bytes_of(*b), kind);
}

int vertex_buffer_live_count() {
    return g_buffers.live();
}
// Leaves out internal formats, which are made on demand and would look like leaks in a
// before-and-after comparison.
int vertex_format_live_count() {
    return g_formats.live() - g_internal_formats;
}

namespace gpu_detail {

// Draws the caller's bytes at once without a buffer record. Too few bytes for the count means no
// draw at all, and extra bytes are not sent: three vertices of 24 bytes need 72.
void draw_vertices(std::span<const std::uint8_t> bytes, int vertex_count, VertexFormat format,
                   Primitive primitive, Texture texture) {
    const FormatRecord* f = g_formats.get(format.id);
    if (f == nullptr || vertex_count <= 0 || !ensure_context()) return;
    const std::size_t size = static_cast<std::size_t>(vertex_count) * f->layout->stride;
    if (bytes.size() < size) return;
    // The first use of an id creates an empty mesh, which configure fills; later draws reuse it
    // and replace its store.
    GpuMesh& mesh = g_stream_meshes[format.id];
    configure(mesh, f->layout);
    glNamedBufferData(mesh.vbo.get(), static_cast<GLsizeiptr>(size), bytes.data(), GL_STREAM_DRAW);
    draw_mesh(mesh, vertex_count, primitive, texture);
}

VertexFormat vertex_format_2d() {
    if (!g_formats.get(g_format_2d.id)) {
        const std::vector<ElementKind> kinds = {ElementKind::position3d, ElementKind::colour,
                                                ElementKind::texcoord};
        g_format_2d = VertexFormat(g_formats.add({make_layout(kinds), true}));
        ++g_internal_formats;
    }
    return g_format_2d;
}

// Formats stay, as their records hold layouts only and no GL objects.
void free_all_vertex_buffers() {
    g_buffers.clear();
    g_stream_meshes.clear();
}

}  // namespace gpu_detail
}  // namespace rt
