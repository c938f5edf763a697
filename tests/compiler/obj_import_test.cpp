// The OBJ importer on small texts: axes exchanged, faces fanned in reverse, corner forms, bad input.
#include <kaz/compiler/obj_import.h>

#include <cstring>
#include <fstream>

#include <kaz/compiler/obj_text.h>
#include <kaz/runtime/buffer.h>
#include <kaz/runtime/gpu/vertex.h>
#include "tests/compiler/compiler_fixture.h"

namespace kaz_test {
namespace {

// The fields follow the order of the 44-byte vertex that read() cuts up: position at byte 0,
// normal at 12, uv at 24 and three groups of four colour bytes at 32. A change of vertex format
// has to change this struct and those offsets together.
struct ObjVertex {
    std::array<float, 3> position, normal;
    std::array<float, 2> uv;
    std::array<std::uint8_t, 12> colours;
};

class ObjImportTest : public CompilerTest {
  protected:
    // Each call overwrites the same m.obj, so a test can import many texts in a loop. The load is
    // checked with EXPECT because gtest's ASSERT macros cannot be used in a function that returns
    // a value.
    std::vector<ObjVertex> import(const std::string& text) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the loader opens the file. A named stream could leave the text unwritten at that
        // point.
        std::ofstream(dirs.working() + "m.obj") << text;
        const rt::VertexBuffer vb = kaz_model_load_obj_obsolete(dirs.working() + "m.obj");
        EXPECT_TRUE(rt::vertex_exists(vb));
        std::vector<ObjVertex> out = read(vb);
        rt::vertex_delete_buffer(vb);
        return out;
    }
    // Goes through a temporary byte buffer and deletes only that one; the vertex buffer stays with
    // the caller, who must delete it.
    static std::vector<ObjVertex> read(rt::VertexBuffer vb) {
        const rt::Buffer b = rt::buffer_create_from_vertex_buffer(vb, rt::buffer_fixed, 1);
        const auto bytes = rt::buffer_bytes(b);
        // An empty vertex buffer gives an empty vector, which the tests for skipped faces rely on.
        std::vector<ObjVertex> out(bytes.size() / 44);
        for (std::size_t i = 0; i < out.size(); ++i) {
            const std::uint8_t* p = bytes.data() + i * 44;
            std::memcpy(out[i].position.data(), p, 12);
            std::memcpy(out[i].normal.data(), p + 12, 12);
            std::memcpy(out[i].uv.data(), p + 24, 8);
            std::memcpy(out[i].colours.data(), p + 32, 12);
        }
        rt::buffer_delete(b);
        return out;
    }
    // The x of each vertex's position, which the tests use as the vertex's number.
    static std::vector<float> xs(const std::vector<ObjVertex>& v) {
        std::vector<float> out;
        for (const ObjVertex& x : v) out.push_back(x.position[0]);
        return out;
    }
};

// Vertex n has x equal to n, so xs() gives back the 1-based indices that a face named. With y and
// z zero, the axis exchange cannot disturb the result.
constexpr const char* kFiveVertices = "v 1 0 0\nv 2 0 0\nv 3 0 0\nv 4 0 0\nv 5 0 0\n";

// V comes out as 1 - 0.75 = 0.25. These values are exact in binary, so plain equality is enough.
TEST_F(ObjImportTest, ExchangesYAndZAndFlipsV) {
    const auto v = import("v 1 2 3\nvn 0 1 0\nvt 0.25 0.75\nf 1/1/1 1/1/1 1/1/1\n");
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0].position, (std::array<float, 3>{1, 3, 2}));
    EXPECT_EQ(v[0].normal, (std::array<float, 3>{0, 0, 1}));
    EXPECT_EQ(v[0].uv, (std::array<float, 2>{0.25f, 0.25f}));
    EXPECT_EQ(v[0].colours, (std::array<std::uint8_t, 12>{}));
    EXPECT_EQ(log.count(rt::LogKind::debug, "Successfully loaded obj " + dirs.working() + "m.obj"), 1);
}

// A face of n corners gives n - 2 triangles, the last pair of corners first and corner 1 closing
// each: five corners give 5 4 1, 4 3 1, 3 2 1. Rows with an empty order still expect a valid
// buffer, since import() checks that it exists.
TEST_F(ObjImportTest, FacesFanAroundTheirFirstCornerInReverse) {
    struct Case {
        const char* face;
        std::vector<float> order;
    };
    const Case cases[] = {
        {"f 1 2 3", {3, 2, 1}},
        {"f 1 2 3 4", {4, 3, 1, 3, 2, 1}},
        {"f 1 2 3 4 5", {5, 4, 1, 4, 3, 1, 3, 2, 1}},
        {"f 1 2 3 ", {3, 2, 1}},   // a trailing space
        {"f 1  2  3", {3, 2, 1}},  // two spaces between corners
        {"f 1 2", {}},             // fewer than three corners
        {"f 1", {}},
        {"f\t1 2 3", {}},  // a tab after the letter: not a face
        {"F 1 2 3", {}},   // case matters
    };
    for (const Case& c : cases)
        EXPECT_EQ(xs(import(std::string(kFiveVertices) + c.face + "\n")), c.order) << c.face;
}

// Passes only if indices are resolved after the vertex lines have been read, not when the face
// line is met.
TEST_F(ObjImportTest, FacesMayComeBeforeTheirVertices) {
    EXPECT_EQ(xs(import(std::string("f 1 2 3\n") + kFiveVertices)), (std::vector<float>{3, 2, 1}));
}

// An absent index reads as zeros. For uv the flip still applies, so V becomes 1 - 0 = 1 and the
// result is {0, 1}, not {0, 0}.
TEST_F(ObjImportTest, CornerFormsTakeTheIndicesTheyName) {
    const std::string head = "v 1 0 0\nvn 0 0 1\nvt 0.5 0.25\n";
    struct Case {
        const char* corner;
        std::array<float, 3> normal;
        std::array<float, 2> uv;
    };
    const Case cases[] = {
        {"1/1/1", {0, 1, 0}, {0.5f, 0.75f}},
        {"1//1", {0, 1, 0}, {0, 1}},        // no texture index
        {"1/1", {0, 0, 0}, {0.5f, 0.75f}},  // no normal index
        {"1", {0, 0, 0}, {0, 1}},
    };
    for (const Case& c : cases) {
        const std::string corner = c.corner;
        // All three corners are the same, so the reversed order does not matter and checking v[0]
        // is enough.
        const auto v = import(head + "f " + corner + " " + corner + " " + corner + "\n");
        ASSERT_EQ(v.size(), 3u) << corner;
        EXPECT_EQ(v[0].position, (std::array<float, 3>{1, 0, 0})) << corner;
        EXPECT_EQ(v[0].normal, c.normal) << corner;
        EXPECT_EQ(v[0].uv, c.uv) << corner;
    }
}

// A bad corner still produces a vertex, so the size stays 3. In the row with too many slashes, the
// texture entry 1 1 would give uv {1, 0}; the expected {0, 1} shows that the corner's indices were
// all dropped.
TEST_F(ObjImportTest, BadIndicesAndMissingValuesReadZero) {
    struct Case {
        const char* text;
        std::array<float, 3> position;
        std::array<float, 2> uv;
    };
    const Case cases[] = {
        {"v 1 2\nf 1 1 1\n", {1, 2, 0}, {0, 1}},                              // a missing z
        {"v 1 2 3\nf -1 -1 -1\n", {0, 0, 0}, {0, 1}},                         // negative
        {"v 1 2 3\nf 9 9 9\n", {0, 0, 0}, {0, 1}},                            // past the end
        {"v 1 2 3\nf x y z\n", {0, 0, 0}, {0, 1}},                            // not numbers
        {"v 1 2 3\nvt 1 1\nf 1/1/1/1 1/1/1/1 1/1/1/1\n", {0, 0, 0}, {0, 1}},  // too many "/"
        {"v 1 2 3 4\nf 1 1 1\n", {1, 3, 2}, {0, 1}},                          // a weight is not read
        {"v 1e400 nan 3\nf 1 1 1\n", {0, 3, 0}, {0, 1}},                      // out of range, not a number
    };
    for (const Case& c : cases) {
        const auto v = import(c.text);
        ASSERT_EQ(v.size(), 3u) << c.text;
        EXPECT_EQ(v[2].position, c.position) << c.text;
        EXPECT_EQ(v[2].uv, c.uv) << c.text;
    }
}

// A readable file without faces gives a valid buffer of no vertices, while a missing file gives a
// handle that does not exist. The missing case calls the loader directly because import() would
// create its file and expect success.
TEST_F(ObjImportTest, EmptyAndMissingFiles) {
    EXPECT_TRUE(import("").empty());
    EXPECT_TRUE(import("# nothing\nv 1 2 3\n").empty());
    EXPECT_FALSE(rt::vertex_exists(kaz_model_load_obj_obsolete(dirs.working() + "none.obj")));
    EXPECT_EQ(log.count(rt::LogKind::debug, "Failed to load model " + dirs.working() + "none.obj"), 1);
}

// The first colour and alpha land in bytes 4 to 7 and the second pair in bytes 8 to 11, low byte
// of the colour first: 0x030201 becomes 1, 2, 3. Alpha is scaled by 255 and cut: 0.999 gives
// 254.745, stored as 254, and 0.5 gives 127.5, stored as 127. Colours left out stay zero, alpha
// included.
TEST_F(ObjImportTest, AddVertexTakesTheOptionalColours) {
    const rt::VertexBuffer vb = rt::vertex_create_buffer();
    rt::vertex_begin(vb, KAZ_format);
    kaz_add_vertex_obsolete(vb, 1, 2, 3, 4, 5, 6, 7, 8);
    kaz_add_vertex_obsolete(vb, 1, 2, 3, 4, 5, 6, 7, 8, 0x030201, 1);
    kaz_add_vertex_obsolete(vb, 1, 2, 3, 4, 5, 6, 7, 8, 0x030201, 0.999, 0x060504, 0.5);
    rt::vertex_end(vb);
    const auto v = read(vb);
    rt::vertex_delete_buffer(vb);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0].colours, (std::array<std::uint8_t, 12>{}));
    EXPECT_EQ(v[1].colours, (std::array<std::uint8_t, 12>{0, 0, 0, 0, 1, 2, 3, 255, 0, 0, 0, 0}));
    EXPECT_EQ(v[2].colours,
              (std::array<std::uint8_t, 12>{0, 0, 0, 0, 1, 2, 3, 254, 4, 5, 6, 127}));  // truncated
}

// Reading stops at the first character that cannot continue the number, so 7/8 gives 7, and an
// exponent without digits is ignored, so 1e gives 1. Text with no digits at its start gives 0.
TEST(ObjReal, ReadsTheNumberAtTheStart) {
    const std::pair<const char*, double> cases[] = {
        {"1", 1},    {" 2.5 ", 2.5}, {"-3", -3}, {"+4", 4}, {"1e2x", 100}, {"1e", 1},
        {".5", 0.5}, {"7/8", 7},     {"", 0},    {"x1", 0}, {"-", 0},      {".", 0},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(kaz__obj_real(text), value) << text;
}

// The importer and its literal form both use these two rules, so the oracle cannot check them.
TEST(ObjText, ReplaceAllGoesLeftToRightWithoutLookingAgainAtWhatItPutIn) {
    // Of the three spaces before c, the first two become one and the third is kept, so two remain.
    // One call therefore does not reduce every run to a single space.
    EXPECT_EQ(kaz__obj_replace_all("a  b   c", "  ", " "), "a b  c");
    EXPECT_EQ(kaz__obj_replace_all("////", "//", "/"), "//");
    EXPECT_EQ(kaz__obj_replace_all("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(kaz__obj_replace_all("1//2", "/", ""), "12");
    // An empty search text leaves the input as it is.
    EXPECT_EQ(kaz__obj_replace_all("abc", "", "x"), "abc");
    EXPECT_EQ(kaz__obj_replace_all("", "a", "b"), "");
}

// The text to look for comes first. In 1///3 the first two slashes are used up by one match, and
// the third alone cannot make another. An empty search text counts as 0.
TEST(ObjText, CountTakesOccurrencesThatDoNotOverlap) {
    EXPECT_EQ(kaz__obj_count("/", "1/2/3"), 2);
    EXPECT_EQ(kaz__obj_count("//", "1//3"), 1);
    EXPECT_EQ(kaz__obj_count("//", "1///3"), 1);
    EXPECT_EQ(kaz__obj_count("//", "////"), 2);
    EXPECT_EQ(kaz__obj_count(" ", "f 1 2 3 "), 4);
    EXPECT_EQ(kaz__obj_count("", "abc"), 0);
    EXPECT_EQ(kaz__obj_count(" ", ""), 0);
}

}  // namespace
}  // namespace kaz_test
