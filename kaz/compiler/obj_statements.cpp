#include <kaz/compiler/obj_statements.h>

#include <cstring>

#include <kaz/compiler/obj_digits.h>
#include <kaz/compiler/obj_text.h>

namespace {

const char* find(const char* from, const char* end, char c) {
    const void* at = std::memchr(from, c, static_cast<std::size_t>(end - from));
    return at == nullptr ? end : static_cast<const char*>(at);
}

std::uint32_t list_index(double index) {
    if (!(index >= 0) || !(index < 4294967295.0)) return 0;
    return static_cast<std::uint32_t>(index);  // truncated, as the element lookup truncates
}

// The values of a "v", "vn" or "vt" line. A field that is empty means a "  " that the line's first
// reading would have made " ", which moves the fields: on the raw text that gives false.
template <std::size_t N>
bool read_values(std::string_view rest, bool raw, double (&values)[N]) {
    const char* p = rest.data();
    const char* const end = p + rest.size();
    for (std::size_t k = 0; k + 1 < N; ++k) {
        const char* number = p;
        const double value = kaz__obj_read_real(number, end, true);
        const char* space = number < end && *number == ' ' ? number : find(number, end, ' ');
        if (space == end) {
            values[k] = 0;  // no space left: the field is empty and the rest stays whole
            continue;
        }
        if (raw && space == p) return false;
        values[k] = value;
        p = space + 1;
    }
    values[N - 1] = kaz__obj_read_real(p, end, false);
    return true;
}

// Digits of one index of a corner, at most 9 of them, read up to the first character that is not a
// digit; false when there are none or more.
bool plain_index(const char*& p, const char* end, std::uint32_t& out) {
    std::uint64_t v = 0;
    const std::size_t digits = obj_digits::read(p, end, v);
    out = static_cast<std::uint32_t>(v);
    return digits >= 1 && digits <= 9;
}

// The forms files use, "p", "p/t", "p/t/n" and "p//n" of plain digits, read where they stand; false
// for any other field, which the general corner rule then reads.
bool plain_corner(const char*& p, const char* end, ObjCornerIndex& c) {
    auto field_ends = [&] { return p == end || *p == ' '; };
    if (!plain_index(p, end, c.position)) return false;
    if (field_ends()) return true;
    if (*p++ != '/') return false;
    if (p < end && *p == '/') {
        ++p;
        return plain_index(p, end, c.normal) && field_ends();
    }
    if (!plain_index(p, end, c.texture)) return false;
    if (field_ends()) return true;
    if (*p++ != '/') return false;
    return plain_index(p, end, c.normal) && field_ends();
}

}  // namespace

ObjStatements::ObjStatements() {
    positions.push_back({0, 0, 0});
    normals.push_back({0, 0, 0});
    texcoords.push_back({0, 1});
}

void ObjStatementReader::read(std::string_view piece) {
    const char* p = piece.data();
    const char* const end = p + piece.size();
    const char* cr = find(p, end, '\r');
    while (p < end) {
        const char* const nl = find(p, end, '\n');
        if (cr < p) cr = find(p, end, '\r');
        line(std::string_view(p, static_cast<std::size_t>((cr < nl ? cr : nl) - p)));
        p = nl == end ? end : nl + 1;
    }
}

void ObjStatementReader::line(std::string_view text) {
    if (text.size() < 2) return;
    // 'v' for "v ", 'n' for "vn", 't' for "vt", 'f' for "f ".
    char kind = 0;
    if (text[0] == 'v') {
        kind = text[1] == ' ' ? 'v' : text[1] == 'n' ? 'n' : text[1] == 't' ? 't' : 0;
    } else if (text[0] == 'f' && text[1] == ' ') {
        kind = 'f';
    }
    if (kind == 0) return;
    // Only a line with "  " changes in its first reading: the others are read as they stand.
    if (statement(text, kind, true)) return;
    compacted_ = kaz__obj_replace_all(text, "  ", " ");
    statement(compacted_, kind, false);
}

bool ObjStatementReader::statement(std::string_view text, char kind, bool raw) {
    // The text after the line's first space (the whole line when it has none). "v " and "f " have it
    // second; "vn" and "vt" mostly third.
    const std::size_t from = kind == 'v' || kind == 'f' ? 1 : 2;
    const std::size_t space = from < text.size() && text[from] == ' ' ? from : text.find(' ', from);
    const std::string_view rest = space == std::string_view::npos ? text : text.substr(space + 1);
    if (kind == 'f') return face(rest, raw);
    if (kind == 't') {
        double uv[2];
        if (!read_values(rest, raw, uv)) return false;
        out_.texcoords.push_back({static_cast<float>(uv[0]), static_cast<float>(1 - uv[1])});
        return true;
    }
    double xyz[3];
    if (!read_values(rest, raw, xyz)) return false;
    const std::array<float, 3> v{static_cast<float>(xyz[0]), static_cast<float>(xyz[2]),
                                 static_cast<float>(xyz[1])};
    (kind == 'v' ? out_.positions : out_.normals).push_back(v);
    return true;
}

// A face's corners are its fields after the one space that may end the line. An empty field among
// two or more is a "  " of the raw text: false then, with nothing kept.
bool ObjStatementReader::face(std::string_view rest, bool raw) {
    if (!rest.empty() && rest.back() == ' ') rest.remove_suffix(1);
    const char* p = rest.data();
    const char* const end = p + rest.size();
    const std::size_t first = out_.corners.size();
    std::uint32_t count = 0;
    while (true) {
        const char* const field = p;
        ObjCornerIndex corner;
        if (!plain_corner(p, end, corner)) {
            p = find(field, end, ' ');
            const ObjCorner c = kaz__obj_corner(std::string_view(field, static_cast<std::size_t>(p - field)));
            corner = {list_index(c.position), list_index(c.texture), list_index(c.normal)};
        }
        if (raw && p == field && !rest.empty()) {
            out_.corners.shrink(first);
            return false;
        }
        out_.corners.push_back(corner);
        ++count;
        if (p == end) break;
        ++p;  // the space
    }
    if (count >= 3) {
        out_.faceCorners.push_back(count);
    } else {
        out_.corners.shrink(first);
    }
    return true;
}
