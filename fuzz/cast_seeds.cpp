// Writes the seeds of the segment-cast fuzzer (cast_fuzz.cpp): levels of closed solids (a tetrahedron
// or boxes on a ground, a box alone, solids off the lattice, a damaged tree, a tree written by hand,
// a root cube given), each followed by three sequences of operations: casts of every kind of segment
// alone, casts between writes to the buffers, and casts on a second model while the first is
// unpacked, edited and destroyed.
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz/cast_fuzz_input.h"
#include "tools/model_writer/model_file_writer.h"
#include "tools/program_arguments/program_arguments.h"

using namespace cast_fuzz;

namespace {

constexpr const char* kUsage =
    "usage: kaz_cast_seeds CORPUS_FOLDER\n"
    "Writes the seeds of the segment-cast fuzzer, levels of closed solids each followed by casts and\n"
    "buffer operations, into CORPUS_FOLDER, which must exist.\n"
    "Exit status: 0 every seed written, 1 a seed not written (named above), 2 a wrong command line.\n"
    "  -h, --help  print this and exit\n";

// Casts of every kind of segment, through both scripts, from the positions the buffers have and from
// others.
void every_kind_of_cast(InputWriter& w, int model) {
    w.cast(false, model, Segment::straightDown, {150, 10});  // beside the level, outside the cube
    w.cast(true, model, Segment::straightDown, {128, 128}, {100, 40});
    w.cast(false, model, Segment::anywhere, {20, 30, 250, 200, 220, 10});
    w.cast(true, model, Segment::alongAxis, {120, 120, 60, 2, 200});
    w.cast(true, model, Segment::zeroLength, {128, 128, 40}, {0, 0});
    w.cast(true, model, Segment::outsideCube, {1, 100, 50, 150, 200, 2, 40});
    w.cast(false, model, Segment::feature, {0, 3, 4, 1}, {48, 8});
    w.cast(true, model, Segment::feature, {0, 5, 7, 2});
    w.cast(true, model, Segment::throughSolid, {0, 128, 100, 60});
    w.cast(true, model, Segment::throughSolid, {129, 30, 200, 250}, {290, 12});
    w.cast(false, model, Segment::odd, {10, 20, 30, 40, 50, 60, 2, 0});
    w.cast(true, model, Segment::across, {2, 100, 150, 80, 120, 1, 3});
    w.cast(true, model, Segment::across, {3, 60, 60, 200, 90, 0, 0});
}

void casts_between_writes(InputWriter& w) {
    w.cast(true, 0, Segment::straightDown, {128, 128});
    w.operation(Operation::read, {0, 0, 3});
    w.cast(true, 0, Segment::anywhere, {0, 0, 255, 255, 255, 0});
    w.operation(Operation::poke, {0, 0, 8, 0, 0, 200});  // a vertex moved
    w.cast(true, 0, Segment::straightDown, {128, 120});
    w.operation(Operation::reindex, {0});
    w.cast(true, 0, Segment::straightDown, {128, 120});
    w.operation(Operation::poke, {1, 0, 0, 0, 0, 100});  // the root value
    w.cast(false, 0, Segment::throughSolid, {0, 100, 100, 100});
    w.operation(Operation::seek, {1, 2, 255, 240});
    w.operation(Operation::write, {1, 0, 0, 200});
    w.cast(true, 0, Segment::feature, {0, 1, 0, 0});
    w.operation(Operation::resize, {0, 1});
    w.cast(true, 0, Segment::straightDown, {100, 140}, {500, 4});
    w.operation(Operation::copy, {1, 2, 0, 0, 0, 0, 16});
    w.operation(Operation::copy, {2, 0, 0, 0, 0, 48, 12});
    w.cast(true, 0, Segment::anywhere, {90, 90, 250, 160, 160, 0});
    w.operation(Operation::writableBytes, {0, 0, 7, 65});
    w.cast(true, 0, Segment::alongAxis, {128, 128, 255, 5, 255});
    w.operation(Operation::fill, {1, 10, 0, 0, 230, 4});
    w.cast(true, 0, Segment::outsideCube, {4, 128, 128, 128, 128, 0, 0});
    w.operation(Operation::stride, {1});
    w.cast(true, 0, Segment::straightDown, {128, 128});
    w.operation(Operation::deleteBuffer, {0});
    w.cast(true, 0, Segment::straightDown, {128, 128});
}

void casts_on_two_models(InputWriter& w) {
    w.operation(Operation::secondModel, {});
    w.cast(true, 1, Segment::straightDown, {128, 128});
    w.operation(Operation::optimize, {0});
    w.cast(false, 0, Segment::straightDown, {128, 128});
    w.cast(true, 0, Segment::anywhere, {20, 30, 250, 200, 220, 10});
    w.operation(Operation::editGrid, {0, 1, 0, 2, 0, 150});  // a vertex of the grid moved
    w.cast(false, 0, Segment::straightDown, {128, 128});
    w.operation(Operation::editGrid, {0, 0, 0, 0, 0, 120});  // the list's root: a leaf
    w.cast(false, 0, Segment::anywhere, {20, 30, 250, 200, 220, 10});
    w.operation(Operation::dropUnpacked, {0});
    w.cast(false, 0, Segment::throughSolid, {0, 128, 128, 128});
    w.operation(Operation::handles, {1, 0});
    w.cast(true, 1, Segment::anywhere, {20, 30, 250, 200, 220, 10});
    w.operation(Operation::handles, {1, 3});
    w.operation(Operation::poke, {1, 0, 40, 0, 0, 210});
    w.cast(true, 1, Segment::straightDown, {128, 128});
    w.cast(true, 0, Segment::straightDown, {128, 128});
    w.operation(Operation::destroy, {0, 0});  // kaz_model_destroy: the shared buffers go
    w.cast(true, 1, Segment::straightDown, {128, 128});
    w.cast(false, 0, Segment::straightDown, {128, 128});
    w.operation(Operation::secondModel, {});
    w.operation(Operation::destroy, {1, 2});  // unregistered alone
}

}  // namespace

int main(int argc, char** argv) {
    int exitStatus = 0;
    const auto args = kaz_tools::program_arguments(
        argc, argv, {"kaz_cast_seeds", kUsage, 1, 1, "give one corpus folder"}, exitStatus);
    if (!args) return exitStatus;
    const std::string dir = args->front() + "/";

    // Each level: its bytes up to the operations. Solids: a corner at (x / 4 - 4, y / 4 - 4, z / 8)
    // and sizes (1 + w) / 8 units (cast_fuzz_input.h).
    struct Level {
        const char* name;
        InputWriter start;
    };
    std::vector<Level> levels;
    const auto add = [&](const char* name) -> InputWriter& {
        return levels.emplace_back(Level{name, {}}).start;
    };
    add("tetrahedron")
        .level(Ground::quad, 0, 1)
        .tetrahedron(120, 120, 51, 95, 95, 101, 128, 128)
        .tree(TreeKind::built, 6, 2, 0);
    add("box").level(Ground::quad, 0, 1).box(92, 92, 0, 207, 207, 207).tree(TreeKind::built, 6, 2, 0);
    add("box-deep").level(Ground::quad, 1, 1).box(92, 92, 0, 207, 207, 207).tree(TreeKind::built, 7, 1, 0);
    add("box-alone").level(Ground::none, 0, 1).box(64, 96, 48, 207, 103, 127).tree(TreeKind::built, 5, 2, 3);
    add("solids")
        .level(Ground::hills, 0, 3)
        .byte(0)
        .byte(8)
        .byte(16)
        .byte(4)
        .byte(12)
        .byte(20)
        .byte(8)
        .byte(16)
        .byte(24)  // the hills' heights
        .box(40, 40, 0, 60, 80, 100)
        .box(150, 60, 60, 40, 40, 40)
        .tetrahedron(100, 170, 0, 80, 60, 120, 60, 200)
        .tree(TreeKind::built, 6, 1, 4);
    add("off-lattice")
        .level(Ground::tilted, 2, 4)
        .byte(20)  // the rise
        .box(30, 30, 0, 50, 50, 50, false)
        .tetrahedron(140, 30, 10, 70, 90, 60, 30, 220, false)
        .box(60, 170, 40, 30, 30, 30, false)
        .tetrahedron(180, 180, 0, 40, 40, 100, 128, 10)
        .tree(TreeKind::built, 7, 2, 1);
    add("damaged")
        .level(Ground::quad, 0, 2)
        .box(92, 92, 0, 100, 100, 100)
        .tetrahedron(30, 160, 0, 80, 80, 80, 128, 128)
        .tree(TreeKind::damaged, 5, 2, 0)
        .byte(3)  // 4 values damaged:
        .u16(9)
        .byte(0)  // a child of the root's block: a later block
        .u16(40)
        .byte(100)  // a leaf
        .u16(77)
        .byte(224)  // not a number
        .u16(300)
        .byte(230);  // 1e-11: the leaf at 0
    // Blocks at 8 and 16, leaf lists from 24 on.
    add("hand-made")
        .level(Ground::quad, 0, 1)
        .box(92, 92, 0, 207, 207, 207)
        .tree(TreeKind::handMade, 0, 0, 0)
        .byte(24)  // 24 values after the header
        .byte(0)   // the root: the block at 8
        .byte(0)
        .byte(112)
        .byte(114)
        .byte(116)
        .byte(118)
        .byte(224)
        .byte(225)
        .byte(112)  // 16, leaves, NaN, -0
        .byte(114)
        .byte(116)
        .byte(118)
        .byte(112)
        .byte(228)
        .byte(227)
        .byte(114)
        .byte(116)  // leaves, -1e7, 1e7
        .byte(193)
        .byte(195)
        .byte(194)
        .byte(192)
        .byte(193)
        .byte(205)
        .byte(230)
        .byte(192);  // the lists
    add("in-cube")
        .level(Ground::quad, 0, 2)
        .box(92, 92, 0, 100, 200, 100)
        .tetrahedron(20, 20, 0, 60, 60, 60, 10, 240)
        .tree(TreeKind::inCube, 6, 2, 0)
        .byte(112)
        .byte(112)
        .byte(112)
        .byte(1);  // origin (-4, -4, -4), edge 128

    int written = 0, wanted = 0;
    for (const Level& level : levels) {
        for (int variant = 0; variant < 3; ++variant) {
            InputWriter w = level.start;
            if (variant == 0) every_kind_of_cast(w, 0);
            if (variant == 1) casts_between_writes(w);
            if (variant == 2) casts_on_two_models(w);
            const std::string file = dir + "cast-" + level.name + "-" + std::to_string(variant);
            ++wanted;
            if (kaz_writer::save_bytes(w.bytes, file)) {
                ++written;
            } else {
                std::fprintf(stderr, "kaz_cast_seeds: %s not written\n", file.c_str());
            }
        }
    }
    std::printf("%d seed files in %s\n", written, dir.c_str());
    return written == wanted ? 0 : 1;
}
