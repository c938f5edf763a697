#include "compiler/obj_import.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "compiler/obj_text.h"
#include "model/globals.h"
#include "runtime/files.h"
#include "runtime/gpu/vertex.h"
#include "runtime/report.h"

namespace {

// Element 0 of every list is 0, so a 1-based index reads its list directly and 0 names nothing.
struct Components {
    std::array<std::vector<double>, 3> position{{{0}, {0}, {0}}};
    std::array<std::vector<double>, 3> normal{{{0}, {0}, {0}}};
    std::array<std::vector<double>, 2> texcoord{{{0}, {0}}};
};

// An index that names no element (negative, past the end, not finite) reads 0.
double element(const std::vector<double>& list, double index) {
    if (!std::isfinite(index)) return 0;
    const double k = std::trunc(index);
    if (k < 0 || k >= static_cast<double>(list.size())) return 0;
    return list[static_cast<std::size_t>(k)];
}

// The text up to and including the first space, and what follows it ("" and the whole text when
// there is no space).
std::string first_field(const std::string& line) {
    const std::size_t at = line.find(' ');
    return at == std::string::npos ? std::string{} : line.substr(0, at + 1);
}
std::string after_first_space(const std::string& line) {
    const std::size_t at = line.find(' ');
    return at == std::string::npos ? line : line.substr(at + 1);
}

// The last value is read from the rest, so values after it (a weight) are never read.
template <std::size_t N>
void read_values(std::string line, std::array<std::vector<double>, N>& lists) {
    for (std::size_t k = 0; k + 1 < N; ++k) {
        lists[k].push_back(kaz__obj_real(first_field(line)));
        line = after_first_space(line);
    }
    lists[N - 1].push_back(kaz__obj_real(line));
}

// A face becomes a fan around its first corner, the fan's last triangle first, each triangle in the
// reverse of the file's order.
void read_face(std::string line, std::vector<std::string>& corners) {
    if (!line.empty() && line.back() == ' ') line.pop_back();
    const int n = kaz__obj_count(" ", line);
    std::vector<std::string> corner;
    corner.reserve(static_cast<std::size_t>(n) + 1);
    for (int i = 0; i < n; ++i) {
        corner.push_back(first_field(line));
        line = after_first_space(line);
    }
    corner.push_back(line);
    for (int k = n - 1; k >= 1; --k) {
        corners.push_back(corner[static_cast<std::size_t>(k) + 1]);
        corners.push_back(corner[static_cast<std::size_t>(k)]);
        corners.push_back(corner[0]);
    }
}

// A colour value as the runtime's integer conversion gives it, for any double.
int colour_bits(double colour) {
    if (!std::isfinite(colour)) return 0;
    const double t = std::trunc(colour);
    const double wrapped = std::fmod(t, 16777216.0);
    return static_cast<int>(wrapped < 0 ? wrapped + 16777216.0 : wrapped);
}

int alpha_byte(double alpha) {
    if (!(alpha > 0)) return 0;
    const double a = std::trunc(alpha * 255);
    return a > 255 ? 255 : static_cast<int>(a);
}

void write_colour(rt::VertexBuffer buffer, double colour, double alpha) {
    const int c = colour_bits(colour);
    rt::vertex_ubyte4(buffer, c & 255, (c >> 8) & 255, (c >> 16) & 255, alpha_byte(alpha));
}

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
    const rt::VertexBuffer buffer = rt::vertex_create_buffer();
    rt::vertex_begin(buffer, KAZ_format);

    Components c;
    std::vector<std::string> corners;
    const rt::TextFile file = rt::file_text_open_read(fileName);
    while (!rt::file_text_eof(file)) {
        std::string line = kaz__obj_replace_all(rt::file_text_read_string(file), "  ", " ");
        const std::string type = line.substr(0, 2);
        line = after_first_space(line);
        if (type == "v ") {
            read_values(line, c.position);
        } else if (type == "vn") {
            read_values(line, c.normal);
        } else if (type == "vt") {
            read_values(line, c.texcoord);
        } else if (type == "f ") {
            read_face(line, corners);
        }
        rt::file_text_readln(file);
    }

    // Corners are resolved after the whole file, so faces may name vertices that follow them.
    for (const std::string& text : corners) {
        const ObjCorner k = kaz__obj_corner(text);
        kaz_add_vertex_obsolete(buffer, element(c.position[0], k.position),
                                element(c.position[2], k.position), element(c.position[1], k.position),
                                element(c.normal[0], k.normal), element(c.normal[2], k.normal),
                                element(c.normal[1], k.normal), element(c.texcoord[0], k.texture),
                                1 - element(c.texcoord[1], k.texture), 0, 0);
    }
    rt::file_text_close(file);
    rt::vertex_end(buffer);
    rt::show_debug_message("Successfully loaded obj " + name);
    return buffer;
}
