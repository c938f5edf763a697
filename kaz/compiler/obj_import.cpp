/*
 * Turns an OBJ file into a vertex buffer and offers a writer for single vertices. The loader feeds
 * text blocks to one ObjStatementReader, which gathers the lists that kaz__obj_vertex_buffer then
 * expands into triangles. The kaz_add_vertex_obsolete overloads all end in write_vertex, which
 * fixes the order of a vertex's parts.
 */
#include <kaz/compiler/obj_import.h>

#include <cmath>
#include <string>

#include <kaz/compiler/obj_statements.h>
#include <kaz/compiler/obj_vertices.h>
#include <kaz/runtime/files.h>
#include <kaz/runtime/gpu/vertex.h>
#include <kaz/runtime/report.h>

namespace {

// A colour value as the runtime's integer conversion gives it, for any double.
int colour_bits(double colour) {
    if (!std::isfinite(colour)) return 0;
    const double t = std::trunc(colour);
    // Keeps the low 24 bits, also for negatives, so the cast stays in range: 16777217 gives 1, and
    // -1 gives 16777215, three bytes of 255.
    const double wrapped = std::fmod(t, 16777216.0);
    return static_cast<int>(wrapped < 0 ? wrapped + 16777216.0 : wrapped);
}

int alpha_byte(double alpha) {
    // Written as a negated test so that NaN gives 0 too. Above that, 0.5 gives 127 (127.5
    // truncated), and anything over 255 is capped before the cast.
    if (!(alpha > 0)) return 0;
    const double a = std::trunc(alpha * 255);
    return a > 255 ? 255 : static_cast<int>(a);
}

void write_colour(rt::VertexBuffer buffer, double colour, double alpha) {
    const int c = colour_bits(colour);
    // The lowest byte goes first: colour 255 is written as 255, 0, 0.
    rt::vertex_ubyte4(buffer, c & 255, (c >> 8) & 255, (c >> 16) & 255, alpha_byte(alpha));
}

// The calls must keep this order: 12 + 12 + 8 + 3 * 4 = 44 bytes, the same layout that
// vertex_bytes in obj_vertices.cpp fills by hand, so a change here is needed there too.
void write_vertex(rt::VertexBuffer buffer, const double (&v)[8], double colour2, double alpha2,
                  double colour3, double alpha3) {
    rt::vertex_position_3d(buffer, v[0], v[1], v[2]);
    rt::vertex_normal(buffer, v[3], v[4], v[5]);
    rt::vertex_texcoord(buffer, v[6], v[7]);
    write_colour(buffer, 0, 0);
    write_colour(buffer, colour2, alpha2);
    write_colour(buffer, colour3, alpha3);
}

}  // namespace

int kaz_add_vertex_obsolete(rt::VertexBuffer buffer, double x, double y, double z, double nx, double ny,
                            double nz, double u, double v) {
    return kaz_add_vertex_obsolete(buffer, x, y, z, nx, ny, nz, u, v, 0, 0, 0, 0);
}

int kaz_add_vertex_obsolete(rt::VertexBuffer buffer, double x, double y, double z, double nx, double ny,
                            double nz, double u, double v, double colour2, double alpha2) {
    return kaz_add_vertex_obsolete(buffer, x, y, z, nx, ny, nz, u, v, colour2, alpha2, 0, 0);
}

int kaz_add_vertex_obsolete(rt::VertexBuffer buffer, double x, double y, double z, double nx, double ny,
                            double nz, double u, double v, double colour2, double alpha2, double colour3,
                            double alpha3) {
    const double values[8] = {x, y, z, nx, ny, nz, u, v};
    write_vertex(buffer, values, colour2, alpha2, colour3, alpha3);
    return 0;
}

rt::VertexBuffer kaz_model_load_obj_obsolete(std::string_view fileName) {
    const std::string name(fileName);
    if (!rt::file_exists(fileName)) {
        rt::show_debug_message("Failed to load model " + name);
        return rt::VertexBuffer{};
    }
    rt::show_debug_message("Loading obj file " + name + " into KAZ");
    // The text is parsed in place, block by block as it is read; a file that cannot be read gives
    // no lines.
    ObjStatementReader reader;
    rt::file_text_read_blocks(fileName, [&](std::string_view piece) { reader.read(piece); });
    // Runs once, after the last block, because "f 1 2 3" may stand before the "v " lines it names.
    const rt::VertexBuffer buffer = kaz__obj_vertex_buffer(reader.statements());
    rt::show_debug_message("Successfully loaded obj " + name);
    return buffer;
}
