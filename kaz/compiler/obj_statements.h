#pragma once
// The statements of an OBJ text that the importer (kaz/compiler/obj_import.h) reads, in one pass over the
// text in place: the vertex lists and the corners of the faces. Turning corners into vertices waits
// for the end of the text, since a face may name vertices that come after it. Internal to the
// compiler.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include <kaz/compiler/block_list.h>

// A corner's indices into the three lists. 0 also stands for an index that can name no element:
// negative, not finite, or 2^32 - 1 and more (no list that fits in memory has that many).
struct ObjCornerIndex {
    std::uint32_t position = 0, texture = 0, normal = 0;
};

struct ObjStatements {
    // Each list's element 0 is what an index that names no element of it reads.
    BlockList<std::array<float, 3>> positions;  // "v" x, z, y: y and z exchanged
    BlockList<std::array<float, 3>> normals;    // "vn" x, z, y
    BlockList<std::array<float, 2>> texcoords;  // "vt" u, 1 - v
    // The corners of every face of three or more, in file order, and each such face's corner count
    // (a face of 2^32 corners would need more memory than any machine has for its corners).
    BlockList<ObjCornerIndex> corners;
    BlockList<std::uint32_t> faceCorners;

    ObjStatements();
};

// Reads lines as the runtime's line reads give them: a line's text runs to its first "\r" or "\n",
// and the next line starts after the next "\n". Each line's text is first read with every "  " made
// " " (in one left-to-right pass), then by its first two characters: "v ", "vn", "vt" or "f "; any
// other line is skipped. The values are the fields after the line's first space: all but the last up
// to the next space, the last to the end of the line.
class ObjStatementReader {
  public:
    // Text in pieces that end with a "\n", but for the last piece of the text.
    void read(std::string_view piece);
    ObjStatements& statements() { return out_; }

  private:
    void line(std::string_view text);
    bool statement(std::string_view text, char kind, bool raw);
    bool face(std::string_view rest, bool raw);

    ObjStatements out_;
    std::string compacted_;
};
