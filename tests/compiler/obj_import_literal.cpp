#include "tests/compiler/obj_import_literal.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <kaz/compiler/obj_import.h>
#include <kaz/compiler/obj_text.h>
#include <kaz/model/globals.h>
#include <kaz/runtime/files.h>
#include <kaz/runtime/gpu/vertex.h>
#include <kaz/runtime/report.h>

namespace kaz_test {
namespace {

// --- the runtime's text-file reads as they were: the whole file in 4 KB chunks, then per line a
// copy up to the first "\r" or "\n", and a move past the next "\n". They check the importer's reading
// in 1 MB blocks of whole lines (rt::file_text_read_blocks) split into lines in place
// (kaz/compiler/obj_statements.cpp), and stand for rt::file_text_read_string before its one-scan form.
struct LiteralTextFile {
    bool open = false;
    std::string text;
    std::size_t pos = 0;
};

LiteralTextFile text_open_read(std::string_view path) {
    LiteralTextFile file;
    const std::string p = rt::resolve_path(path);
    if (!rt::file_exists(path)) return file;
    FILE* f = std::fopen(p.c_str(), "rb");
    if (!f) return file;
    char chunk[4096];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) file.text.append(chunk, n);
    std::fclose(f);
    file.open = true;
    return file;
}

std::string text_read_string(LiteralTextFile& d) {
    if (!d.open) return {};
    std::size_t end = d.text.find_first_of("\r\n", d.pos);
    if (end == std::string::npos) end = d.text.size();
    std::string line = d.text.substr(d.pos, end - d.pos);
    d.pos = end;
    return line;
}

void text_readln(LiteralTextFile& d) {
    if (!d.open) return;
    std::size_t end = d.text.find('\n', d.pos);
    d.pos = end == std::string::npos ? d.text.size() : end + 1;
}

bool text_eof(const LiteralTextFile& d) {
    return !d.open || d.pos >= d.text.size();
}

// --- the importer's text rules as they were (kaz/compiler/obj_text.cpp). Replacing and counting
// were never rewritten: those are the library's own kaz__obj_replace_all and kaz__obj_count.

// Every number through from_chars: checks kaz__obj_real and kaz__obj_read_real (a short decimal as
// its exact digits over an exact power of ten, read where it stands).
double obj_real(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::size_t numberStart = i;
    auto digits = [&] {
        const std::size_t from = i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
        return i - from;
    };
    std::size_t mantissa = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0) return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        const std::size_t mark = i;
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        if (digits() == 0) i = mark;  // "1e" reads as 1
    }
    double value = 0;
    std::from_chars(text.data() + numberStart, text.data() + i, value);
    return negative ? -value : value;
}

std::string_view before_slash(std::string_view text) {
    return text.substr(0, text.find('/'));
}
std::string_view after_slash(std::string_view text) {
    const std::size_t at = text.find('/');
    return at == std::string_view::npos ? text : text.substr(at + 1);
}

// The corner rule on this plain obj_real: checks the corners that obj_statements.cpp reads where
// they stand, and kaz__obj_corner, which has the same text but calls the fast kaz__obj_real.
ObjCorner obj_corner(std::string_view text) {
    ObjCorner c;
    const int slashes = kaz__obj_count("/", text);
    const int doubles = kaz__obj_count("//", text);
    if (slashes == 2 && doubles == 0) {
        c.position = obj_real(before_slash(text));
        const std::string_view rest = after_slash(text);
        c.texture = obj_real(before_slash(rest));
        c.normal = obj_real(after_slash(rest));
    } else if (slashes == 1) {
        c.position = obj_real(before_slash(text));
        c.texture = obj_real(after_slash(text));
    } else if (slashes == 0) {
        c.position = obj_real(text);
    } else if (slashes == 2 && doubles == 1) {
        const std::string single = kaz__obj_replace_all(text, "//", "/");
        c.position = obj_real(before_slash(single));
        c.normal = obj_real(after_slash(single));
    }
    return c;
}

// --- the importer as it was (kaz/compiler/obj_import.cpp): every field cut out as a new string, the
// corner texts kept and parsed after the file, each vertex written through kaz_add_vertex_obsolete
// (never rewritten). It checks obj_statements.cpp (one pass over each line in place, the corner
// indices kept) and obj_vertices.cpp (the vertex bytes written once, handed to the buffer).
struct Components {
    std::array<std::vector<double>, 3> position{{{0}, {0}, {0}}};
    std::array<std::vector<double>, 3> normal{{{0}, {0}, {0}}};
    std::array<std::vector<double>, 2> texcoord{{{0}, {0}}};
};

double element(const std::vector<double>& list, double index) {
    if (!std::isfinite(index)) return 0;
    const double k = std::trunc(index);
    if (k < 0 || k >= static_cast<double>(list.size())) return 0;
    return list[static_cast<std::size_t>(k)];
}

std::string first_field(const std::string& line) {
    const std::size_t at = line.find(' ');
    return at == std::string::npos ? std::string{} : line.substr(0, at + 1);
}
std::string after_first_space(const std::string& line) {
    const std::size_t at = line.find(' ');
    return at == std::string::npos ? line : line.substr(at + 1);
}

template <std::size_t N>
void read_values(std::string line, std::array<std::vector<double>, N>& lists) {
    for (std::size_t k = 0; k + 1 < N; ++k) {
        lists[k].push_back(obj_real(first_field(line)));
        line = after_first_space(line);
    }
    lists[N - 1].push_back(obj_real(line));
}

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

}  // namespace

double obj_real_literal(std::string_view text) {
    return obj_real(text);
}

rt::VertexBuffer obj_import_literal(std::string_view fileName) {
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
    LiteralTextFile file = text_open_read(fileName);
    while (!text_eof(file)) {
        std::string line = kaz__obj_replace_all(text_read_string(file), "  ", " ");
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
        text_readln(file);
    }

    for (const std::string& text : corners) {
        const ObjCorner k = obj_corner(text);
        kaz_add_vertex_obsolete(buffer, element(c.position[0], k.position),
                                element(c.position[2], k.position), element(c.position[1], k.position),
                                element(c.normal[0], k.normal), element(c.normal[2], k.normal),
                                element(c.normal[1], k.normal), element(c.texcoord[0], k.texture),
                                1 - element(c.texcoord[1], k.texture), 0, 0);
    }
    rt::vertex_end(buffer);
    rt::show_debug_message("Successfully loaded obj " + name);
    return buffer;
}

}  // namespace kaz_test
