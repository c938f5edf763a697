#pragma once
// The input of the segment-cast fuzzer (cast_fuzz.cpp), shared with its seed writer (cast_seeds.cpp):
// a collision level, then a sequence of operations, each read byte by byte from the front (an input
// that ends early reads zeros).
//
// The level, on a ground of kGroundSize x kGroundSize units:
//   ground        byte % 4: Ground
//   buffers       bit 0: grow buffers (else fixed, as loaded); bits 1-2: the triangle stride, kStrides
//   solids        byte % (kMaxSolids + 1)
//   Ground::hills: the heights of the 3 x 3 corners of its 2 x 2 quads, byte / 32 each;
//   Ground::tilted: its rise along x, byte / 16
//   each solid    kind (bit 0: a tetrahedron, else a box; bit 1: off the lattice of kLattice units),
//                 then x y z w d h a b: its low corner (x / 4 - 4, y / 4 - 4, z / 8) and sizes
//                 ((1 + w) / 8, (1 + d) / 8, (1 + h) / 8); a and b place a tetrahedron's apex and,
//                 off the lattice, shift and stretch the solid
//   tree          byte % 8: TreeKind
//   depth leaf padding   byte % 8, byte % 9, byte % 8 (kPaddings)
//   TreeKind::inCube:    origin x y z ((byte - 128) / 4 each) and edge (byte % 8, kEdges)
//   TreeKind::damaged:   count (byte % 8 + 1), then each: place (2 bytes) and a tree value
//   TreeKind::handMade:  count (byte % kMaxHandMadeValues), the root, then each value (tree values)
// A tree value is one byte (tree_value in cast_fuzz.cpp): a block index (after the value's own place),
// a leaf, a small number or an odd real; a value written to a buffer is a byte below 192 and a tree
// value, or a byte and a float.
// The operations follow, at most kMaxOperations: a byte below kCastBytes is a cast (odd: the buffer
// twin, even: the public script), any other names the operation (byte - kCastBytes) % kOperations,
// each followed by its own bytes.
#include <array>
#include <cstdint>
#include <vector>

namespace cast_fuzz {

inline constexpr double kGroundSize = 64;
inline constexpr double kLattice = 0.25;
inline constexpr int kMaxSolids = 4;
inline constexpr int kMaxHandMadeValues = 48;
inline constexpr int kMaxOperations = 48;
inline constexpr std::array<int, 4> kStrides = {48, 48, 52, 40};
inline constexpr std::array<double, 8> kPaddings = {0, 0, 0.25, 0.5, 1, 2, 4, 8};
inline constexpr std::array<double, 8> kEdges = {64, 128, 32, 48.5, 100, 256, 16, 63.99};

enum class Ground : std::uint8_t { none, quad, hills, tilted };
enum class TreeKind : std::uint8_t { built, built1, built2, built3, damaged, damaged1, handMade, inCube };

inline constexpr std::uint8_t kCastBytes = 112;
// After a cast byte: the starting positions (a byte; below kKeepPositions, the positions the buffers
// have, else two 2-byte offsets follow), the model (a byte, an index into the models registered so
// far), then the segment: its kind (byte % 9, Segment) and the kind's bytes.
inline constexpr std::uint8_t kKeepPositions = 64;
enum class Segment : std::uint8_t {
    anywhere,      // 6 bytes: both ends in and around the root cube
    straightDown,  // 2 bytes: from above the cube to below it, through a lattice point
    alongAxis,     // 5 bytes: from a lattice point (3) along an axis (axis and sign, length)
    zeroLength,    // 3 bytes
    outsideCube,   // 7 bytes: both ends beyond one face of the cube (axis and side, the other
                   // coordinates, how far beyond: a gap and a share of the edge)
    feature,       // 4 bytes: from a corner of a solid (which, corner) along an axis or through
                   // the opposite corner (how), moved by a small gap
    throughSolid,  // 4 bytes: from inside a solid (which, 3 coordinates) out through its nearest side,
                   // or back in
    odd,           // 8 bytes: 6 coordinates, then one of them not a number, infinite, huge or tiny
    across,        // 7 bytes: from beyond one face of the cube to beyond the opposite one (axis and
                   // direction, the other coordinates, the gaps)
};

// The operations other than casts. A buffer is a byte: the triangle buffer, the region buffer or a
// spare one; a model is a byte, an index into the models registered so far.
enum class Operation : std::uint8_t {
    read,           // buffer, type, count
    seek,           // buffer, base, 2-byte offset (signed)
    write,          // buffer, type, value
    poke,           // buffer, 2-byte offset, type, value
    resize,         // buffer, how
    copy,           // source, destination, 2-byte offset, 2-byte offset in the destination, size / 4
    fill,           // buffer, offset / 4, type, value, size / 4
    writableBytes,  // buffer, 2-byte offset, byte: takes the writable span, writes one byte through it
    deleteBuffer,   // buffer
    secondModel,    // another model on the first model's handles, indexed as loaded (at most 4)
    optimize,       // model
    dropUnpacked,   // model: back to the buffer form
    editGrid,       // model, grid or list (and the value's place in a triangle), 2-byte place, value:
                    // other code's copy with one value changed in the record's slot
    reindex,        // model: its index made again from its buffers as they are now
    handles,        // model, how: the region buffer or the spare one as the triangle buffer, the
                    // spare one as the region buffer, or the first two back
    destroy,        // model, how: kaz_model_destroy, or its buffers deleted and the record
                    // unregistered, or the record alone unregistered
    stride,         // byte: another triangle stride (KAZ_colTriBytes)
};
inline constexpr int kOperations = 17;

// Writes inputs in this layout, for the seed writer.
class InputWriter {
  public:
    std::vector<std::uint8_t> bytes;

    InputWriter& byte(int b) {
        bytes.push_back(static_cast<std::uint8_t>(b));
        return *this;
    }
    InputWriter& u16(int v) { return byte(v >> 8).byte(v & 255); }
    // The level's first bytes: ground, buffers and the number of solids.
    InputWriter& level(Ground ground, int buffers, int solids) {
        return byte(static_cast<int>(ground)).byte(buffers).byte(solids);
    }
    InputWriter& box(int x, int y, int z, int w, int d, int h, bool onLattice = true) {
        return byte(onLattice ? 0 : 2).byte(x).byte(y).byte(z).byte(w).byte(d).byte(h).byte(77).byte(140);
    }
    InputWriter& tetrahedron(int x, int y, int z, int w, int d, int h, int a, int b, bool onLattice = true) {
        return byte(onLattice ? 1 : 3).byte(x).byte(y).byte(z).byte(w).byte(d).byte(h).byte(a).byte(b);
    }
    InputWriter& tree(TreeKind kind, int depth, int perLeaf, int padding) {
        return byte(static_cast<int>(kind)).byte(depth).byte(perLeaf).byte(padding);
    }
    // A cast from the positions the buffers have (or from `from`), on model `model`.
    InputWriter& cast(bool twin, int model, Segment segment, std::vector<int> parameters,
                      std::array<int, 2> from = {-1, -1}) {
        byte(twin ? 1 : 0);
        if (from[0] < 0) {
            byte(0);
        } else {
            byte(kKeepPositions).u16(from[0]).u16(from[1]);
        }
        byte(model).byte(static_cast<int>(segment));
        for (const int p : parameters) byte(p);
        return *this;
    }
    InputWriter& operation(Operation op, std::vector<int> parameters) {
        byte(kCastBytes + static_cast<int>(op));
        for (const int p : parameters) byte(p);
        return *this;
    }
};

}  // namespace cast_fuzz
