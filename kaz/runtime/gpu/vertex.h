#pragma once
// Vertex formats and vertex buffers. A buffer keeps its bytes on the CPU (also once frozen), so it
// can be read back with buffer_create_from_vertex_buffer; the GPU copy is made when first drawn.
//
// Element layout in a vertex, in the order the elements were added:
//   position 2d: 2 floats   position 3d: 3 floats   normal: 3 floats   texcoord: 2 floats
//   colour: 4 unsigned bytes (r, g, b, a), normalised to 0..1 in the shader, byte k in component k.
// Elements reach the shaders by usage: position -> in_Position, normal -> in_Normal,
// texcoord -> in_TextureCoord, the 1st/2nd/3rd colour -> in_Colour / in_Colour2 / in_Colour3.
// An attribute the format lacks reads (0, 0, 0, 1), except in_Colour, which reads opaque white.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <kaz/runtime/buffer.h>
#include <kaz/runtime/gpu/handles.h>

namespace rt {

enum class Primitive { pointlist, linelist, linestrip, trianglelist, trianglestrip, trianglefan };
inline constexpr Primitive pr_pointlist = Primitive::pointlist;
inline constexpr Primitive pr_linelist = Primitive::linelist;
inline constexpr Primitive pr_linestrip = Primitive::linestrip;
inline constexpr Primitive pr_trianglelist = Primitive::trianglelist;
inline constexpr Primitive pr_trianglestrip = Primitive::trianglestrip;
inline constexpr Primitive pr_trianglefan = Primitive::trianglefan;

enum class VertexUsage { position, normal, texcoord, colour };

// --- formats --------------------------------------------------------------------------------------
// Begin, add elements, end. Adding outside begin/end, or ending an empty format, reports an error;
// vertex_format_end then gives an invalid handle.
void vertex_format_begin();
void vertex_format_add_position();     // 2d
void vertex_format_add_position_3d();  // 3d
void vertex_format_add_normal();
void vertex_format_add_texcoord();
void vertex_format_add_colour();
inline void vertex_format_add_color() {
    vertex_format_add_colour();
}
VertexFormat vertex_format_end();
void vertex_format_delete(VertexFormat format);
bool vertex_format_exists(VertexFormat format);
// Bytes per vertex (0 for an invalid format).
int vertex_format_get_size(VertexFormat format);

// --- buffers ----------------------------------------------------------------------------------------
VertexBuffer vertex_create_buffer();
// A buffer holding a copy of the byte buffer's whole contents, read as vertices of the format; bytes
// that do not fill a whole last vertex are dropped.
VertexBuffer vertex_create_buffer_from_buffer(Buffer source, VertexFormat format);
// The same from bytes the caller hands over (moved in, not copied), for loaders that build a whole
// buffer at once. An invalid handle for an invalid format.
VertexBuffer vertex_create_buffer_from_bytes(std::vector<std::uint8_t> bytes, VertexFormat format);
// The same on bytes it shares rather than copies (a loaded file's, say): `owner` keeps them alive
// and unchanged for as long as the buffer holds them, which it does until vertex_begin starts bytes of
// its own. An invalid handle for an invalid format or no owner.
VertexBuffer vertex_create_buffer_sharing(std::span<const std::uint8_t> bytes,
                                          std::shared_ptr<const void> owner, VertexFormat format);
// A buffer that shares its bytes takes a copy of its own and lets their owner go; nothing for any
// other buffer.
void vertex_unshare(VertexBuffer vbuff);
VertexBuffer vertex_create_buffer_from_buffer_ext(Buffer source, VertexFormat format, int source_offset,
                                                  int vertex_count);
void vertex_delete_buffer(VertexBuffer vbuff);
bool vertex_exists(VertexBuffer vbuff);

// vertex_begin empties the buffer and starts writing vertices of the format, one element at a time
// in the format's order; a vertex is complete once all its elements are written. vertex_end closes
// it (a partly written last vertex is dropped). Writes to a frozen buffer, outside begin/end, or of
// an element the format does not expect next are reported and ignored.
void vertex_begin(VertexBuffer vbuff, VertexFormat format);
void vertex_position(VertexBuffer vbuff, double x, double y);
void vertex_position_3d(VertexBuffer vbuff, double x, double y, double z);
void vertex_normal(VertexBuffer vbuff, double x, double y, double z);
void vertex_texcoord(VertexBuffer vbuff, double u, double v);
// colour = r + 256 g + 65536 b; alpha 0..1.
void vertex_colour(VertexBuffer vbuff, int colour, double alpha);
inline void vertex_color(VertexBuffer vbuff, int colour, double alpha) {
    vertex_colour(vbuff, colour, alpha);
}
// The four bytes as given (for colour elements that carry data rather than a colour).
void vertex_ubyte4(VertexBuffer vbuff, int b0, int b1, int b2, int b3);
void vertex_float2(VertexBuffer vbuff, double a, double b);
void vertex_float3(VertexBuffer vbuff, double a, double b, double c);
void vertex_end(VertexBuffer vbuff);

// Makes the buffer read-only (it can still be drawn, read back and deleted).
void vertex_freeze(VertexBuffer vbuff);
bool vertex_is_frozen(VertexBuffer vbuff);
int vertex_get_number(VertexBuffer vbuff);
int vertex_get_buffer_size(VertexBuffer vbuff);
VertexFormat vertex_get_format(VertexBuffer vbuff);

// Makes the GPU copy now rather than at the next draw (a loading screen's work); nothing when it is
// current or the buffer is being written.
void vertex_upload(VertexBuffer vbuff);

// Draws the buffer's vertices through the current shader with the current world, view and
// projection matrices and render state; texture is bound as gm_BaseTexture (no_texture: white).
void vertex_submit(VertexBuffer vbuff, Primitive primitive, Texture texture);

// A new byte buffer holding a copy of the vertex bytes (an invalid handle for an invalid buffer).
Buffer buffer_create_from_vertex_buffer(VertexBuffer vbuff, BufferKind kind, int alignment);

// Live vertex buffers and formats; leak tests compare before and after.
int vertex_buffer_live_count();
int vertex_format_live_count();

// How rt::Owned<VertexBuffer> frees its buffer.
inline void free_handle(VertexBuffer vbuff) {
    vertex_delete_buffer(vbuff);
}

}  // namespace rt
