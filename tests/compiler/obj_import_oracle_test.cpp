// The OBJ importer against its literal form (tests/compiler/obj_import_literal.h), bit for bit: the
// vertex bytes, the buffer's state and the reports, on the importer's test texts, a terrain grid and
// seeded random texts full of odd input (spacing, signs, missing and extra parts, malformed numbers,
// corner forms, comments, line ends, NUL bytes, very long lines).
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <kaz/compiler/obj_import.h>
#include <kaz/compiler/obj_text.h>
#include <kaz/runtime/buffer.h>
#include <kaz/runtime/gpu/vertex.h>
#include "tests/compiler/compiler_fixture.h"
#include "tests/compiler/obj_import_literal.h"

namespace kaz_test {
namespace {

// What an import gave, everything a caller can see of it.
struct Imported {
    bool valid = false;
    int vertices = 0;
    bool frozen = false;
    bool kazFormat = false;
    std::vector<std::uint8_t> bytes;
    // Kinds and texts in the order they were reported. Vectors compare element by element, so the
    // same reports in another order count as a difference.
    std::vector<std::pair<rt::LogKind, std::string>> log;
    // The defaulted comparison takes in each member, so a field added here is compared without
    // further work once run() fills it.
    bool operator==(const Imported&) const = default;
};

template <class Import>
Imported run(Import&& import, const std::string& path) {
    Imported out;
    // The capture stands before the import starts and is read last, so reports raised by the
    // queries below, for instance on an invalid handle after a failed import, are compared as
    // well.
    rt::LogCapture log;
    const rt::VertexBuffer vb = import(path);
    out.valid = rt::vertex_exists(vb);
    out.vertices = rt::vertex_get_number(vb);
    out.frozen = rt::vertex_is_frozen(vb);
    out.kazFormat = rt::vertex_get_format(vb) == KAZ_format;
    const rt::Buffer bytes = rt::buffer_create_from_vertex_buffer(vb, rt::buffer_fixed, 1);
    const auto span = rt::buffer_bytes(bytes);
    // The span looks into the buffer's own storage, so the bytes are copied out before the buffer
    // is deleted.
    out.bytes.assign(span.begin(), span.end());
    rt::buffer_delete(bytes);
    // The importer hands its vertex buffer to the caller. Deleting it here keeps the hundreds of
    // imports in the seeded test from piling up.
    rt::vertex_delete_buffer(vb);
    for (const rt::LogEntry& e : log.entries()) out.log.emplace_back(e.kind, e.text);
    return out;
}

// Seeded random OBJ text: mostly the statements the importer reads, in every odd form.
class RandomObj {
  public:
    // One seed gives the same text on each run of a build. Between compilers it may differ,
    // because the operands of + in the functions below may be evaluated in either order and each
    // draws from the generator.
    explicit RandomObj(unsigned seed) : g_(seed) {}

    std::string text(int lines) {
        std::string out;
        for (int i = 0; i < lines; ++i) {
            out += line();
            out += line_end(i + 1 == lines);
        }
        return out;
    }

    // One face line of about `bytes` bytes of corners.
    std::string long_face(std::size_t bytes) {
        // The size is tested before each corner is added, so the result ends at or somewhat past
        // the requested length. A corner may be empty but a separator never is, so the loop always
        // advances.
        std::string out = "f";
        while (out.size() < bytes) out += separator() + corner();
        return out;
    }

  private:
    // Gives 0 to n - 1; n must be positive, since a zero would divide by zero.
    int below(int n) { return static_cast<int>(g_() % static_cast<unsigned>(n)); }
    bool one_in(int n) { return below(n) == 0; }
    template <std::size_t N>
    const char* pick(const char* const (&options)[N]) {
        return options[below(static_cast<int>(N))];
    }

    std::string separator() {
        if (!one_in(6)) return " ";
        // Only a space parts fields; tabs, vertical tabs and form feeds stay inside a field, where
        // the number reading skips them if they lead. The entry with a carriage return ends the
        // line there, and the literal form drops everything up to the next newline.
        static constexpr const char* kOdd[] = {"  ", "   ", "    ", "\t", " \t", "\t ", "\v", "\f", " \r "};
        return pick(kOdd);
    }

    std::string printed(const char* format, double value) {
        char text[64];
        std::snprintf(text, sizeof text, format, value);
        return text;
    }

    std::string number() {
        switch (below(5)) {
            case 0:
                return printed("%.4f", (below(200001) - 100000) / 7.0);
            case 1:
                return printed("%.6f", (below(2000001) - 1000000) / 999983.0);
            case 2:
                return std::to_string(below(2001) - 1000);
            case 3:
                // A 32-bit draw scaled by 2^-60 to 2^19, so below 2^51. Seventeen significant
                // digits identify a double exactly, which takes the reading beyond short decimals,
                // and small values print with an exponent.
                return printed("%.17g", std::ldexp(static_cast<double>(g_()), below(80) - 60));
            default: {
                // In the literal form reading stops at the first character that cannot continue
                // the number: "1,5" gives 1, "1.2.3" gives 1.2, "0x10" gives 0, and "nan" or "--1"
                // give 0 for want of a digit. "1e400" is out of range, which leaves the value at
                // 0, and "-1e400" becomes negative zero.
                static constexpr const char* kOdd[] = {
                    "",
                    "-",
                    "+",
                    ".",
                    "-.",
                    "1.",
                    ".5",
                    "-.25",
                    "+4",
                    "1e3",
                    "2.5E-2",
                    "1e",
                    "1e+",
                    "1E-",
                    "-0",
                    "-0.0000",
                    "nan",
                    "inf",
                    "-inf",
                    "1e400",
                    "-1e400",
                    "1e-400",
                    "0x10",
                    "1,5",
                    "12abc",
                    "abc",
                    "1.2.3",
                    "1e2e3",
                    "--1",
                    "+-1",
                    "00012.5",
                    "0.1234567890123456789012345",
                    "123456789012345678901234567890",
                    "9007199254740993",
                    "1.0000000000000002",
                    "4.9e-324",
                    "2.2250738585072014e-308",
                    "1.7976931348623157e308",
                    "0.000000000000000000000001",
                    "1000000000000000000000000.5",
                    "99999999999999999",
                    "1_000",
                    "\xef\xbc\x91",
                    "1/2",
                };
                return pick(kOdd);
            }
        }
    }

    std::string index() {
        if (!one_in(5)) return std::to_string(1 + below(12));
        // The literal form truncates an index and reads 0 for one outside the list: "1.7" picks
        // entry 1, "1e1" entry 10, "-1" nothing. 4294967296 is 2^32 and 18446744073709551617 is
        // 2^64 + 1; wrapped to 32 or 64 bits they would become 0 and 1 and pick a real entry
        // instead of missing.
        static constexpr const char* kOdd[] = {
            "0",
            "-1",
            "-7",
            "99999999999",
            "4294967295",
            "4294967296",
            "18446744073709551617",
            "1.7",
            "2e0",
            "1e1",
            "",
            "x",
            "+2",
            "nan",
            "inf",
            "1e400",
            "0000000003",
            "3.",
            ".9",
            "12345678901",
            "2147483648",
            "-0",
            "1e-5",
            "7abc",
            "\t3",
        };
        return pick(kOdd);
    }

    std::string corner() {
        switch (below(12)) {
            case 0:
            case 1:
                return index();
            case 2:
            case 3:
                return index() + "/" + index();
            case 4:
            case 5:
            case 6:
                return index() + "/" + index() + "/" + index();
            case 7:
            case 8:
                return index() + "//" + index();
            default: {
                // Each % is replaced by an index of its own. "%//" gives a position and an empty
                // normal, which reads as 0; "%/%/%/%" has three slashes, matches no corner rule
                // and leaves the corner at its defaults.
                static constexpr const char* kForms[] = {"%/",   "%//",     "/%",     "//%",
                                                         "%/%/", "%/%/%/%", "///",    "%///%",
                                                         "/%/%", "%/%/%/",  "%//%/%", "////"};
                std::string form = pick(kForms), out;
                for (const char ch : form) out += ch == '%' ? index() : std::string(1, ch);
                return out;
            }
        }
    }

    std::string values(int count) {
        // The separator comes before each value, so a count of 0 leaves the bare keyword, and a
        // tab drawn first turns "v" into a line that is no vertex statement.
        std::string out;
        for (int i = 0; i < count; ++i) out += separator() + number();
        return out;
    }

    std::string line() {
        const int kind = below(20);
        // Wrong counts still add one entry to each component list. In the literal form "v 1 2"
        // becomes 1, 0, 2: the second field finds no space and reads as 0, and the last takes what
        // remains. In "v 1 2 3 4" the 4 is ignored.
        if (kind < 4) return "v" + values(one_in(5) ? below(6) : 3) + (one_in(8) ? separator() : "");
        if (kind < 6) return "vn" + values(one_in(5) ? below(6) : 3);
        if (kind < 8) return "vt" + values(one_in(5) ? below(5) : 2);
        if (kind < 13) {
            std::string face = "f";
            // One face in six has 0 to 2 corners and gives no triangle; the others have 3 to 8. A
            // face of c corners gives c - 2 triangles.
            const int corners = one_in(6) ? below(3) : 3 + (one_in(3) ? below(6) : 0);
            for (int i = 0; i < corners; ++i) face += separator() + corner();
            if (one_in(6)) face += separator();
            return face;
        }
        // Lengths of 20000 to 79999 bytes, or 200 to 3199. The long ones span several of the
        // literal form's 4096-byte reads.
        if (kind == 13) return one_in(4) ? long_face(20000 + below(60000)) : long_face(200 + below(3000));
        // The first two characters decide the statement, so "vnx 1 2 3" is read as a normal while
        // "fo 1 2 3" and " f 1 2 3" are skipped. A bare "vn" still adds a normal of zeros, and "v
        // " a vertex of zeros, which shifts the numbers of all later ones; a bare "v" adds
        // nothing.
        static constexpr const char* kOthers[] = {
            "# a comment",
            "#",
            "o thing",
            "g group",
            "s 1",
            "s off",
            "usemtl stone",
            "mtllib m.mtl",
            "vp 0.5 0.5",
            "l 1 2",
            "",
            " ",
            "  v 1 2 3",
            " f 1 2 3",
            "v\t1 2 3",
            "f\t1 2 3",
            "vnx 1 2 3",
            "vtx 0.5 0.5",
            "fo 1 2 3",
            "F 1 2 3",
            "V 1 2 3",
            "VN 0 0 1",
            "v",
            "vn",
            "vt",
            "f",
            "v ",
            "f ",
            "vn ",
            "vt ",
            "v1 2 3",
            "f1 2 3",
            "v  ",
            "f  1  2  3  ",
            "f 1 2 3 \t",
        };
        // The texts with a NUL need their explicit lengths, since a string built from the pointer
        // alone would stop at the first NUL.
        std::string other = pick(kOthers);
        // NUL bytes inside a line and at its start.
        if (other.empty() && one_in(2))
            other = one_in(2) ? std::string("v \0 1 2", 7) : std::string("\0v 1 2 3", 8);
        if (one_in(30)) other = "# " + std::string(static_cast<std::size_t>(50000 + below(100000)), 'c');
        return other;
    }

    std::string line_end(bool last) {
        if (last && one_in(3)) return "";
        if (!one_in(5)) return "\n";
        // After a lone "\r" the literal form skips to the next newline, so the following statement
        // is lost with it. "\n\r" loses the next statement too, because that line starts with the
        // "\r" and reads as empty.
        static constexpr const char* kOdd[] = {"\r\n", "\r", "\r\r\n", "\n\r", "\n\n", " \r\n", "\rjunk\n"};
        return pick(kOdd);
    }

    std::mt19937 g_;
};

class ObjImportOracleTest : public CompilerTest {
  protected:
    // Imports the text with both forms and expects the same of them.
    void expect_same(const std::string& text, const std::string& what) {
        const std::string path = dirs.working() + "m.obj";
        // Binary mode keeps the chosen line ends as they are on every platform. The temporary
        // stream closes at the end of this statement, so the file is complete before either import
        // opens it.
        std::ofstream(path, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
        const Imported literal = run(obj_import_literal, path);
        const Imported fast = run(kaz_model_load_obj_obsolete, path);
        // Count and bytes are checked on their own first to show which part differs; the whole
        // comparison after them adds validity, frozen state, format and reports.
        EXPECT_EQ(fast.vertices, literal.vertices) << what;
        EXPECT_TRUE(fast.bytes == literal.bytes) << what;
        EXPECT_TRUE(fast == literal) << what;
    }
};

TEST_F(ObjImportOracleTest, TheImportersTestTexts) {
    const char* texts[] = {
        "v 1 2 3\nvn 0 1 0\nvt 0.25 0.75\nf 1/1/1 1/1/1 1/1/1\n",
        "v 1 0 0\nv 2 0 0\nv 3 0 0\nv 4 0 0\nv 5 0 0\nf 1 2 3 4 5\nf 1 2 3 \nf 1  2  3\nf 1 2\nf\t1 2 3\n",
        "f 1 2 3\nv 1 0 0\nv 2 0 0\nv 3 0 0\n",
        "v 1 0 0\nvn 0 0 1\nvt 0.5 0.25\nf 1/1/1 1/1/1 1/1/1\nf 1//1 1//1 1//1\nf 1/1 1/1 1/1\nf 1 1 1\n",
        "v 1 2\nf 1 1 1\n",
        "v 1 2 3\nf -1 -1 -1\nf 9 9 9\nf x y z\n",
        "v 1 2 3\nvt 1 1\nf 1/1/1/1 1/1/1/1 1/1/1/1\n",
        "v 1 2 3 4\nf 1 1 1\nv 1e400 nan 3\nf 2 2 2\n",
        "",
        "# nothing\nv 1 2 3\n",
    };
    // Among these, faces may come before their vertices, as corners are resolved after the last
    // line. "f 1 2 3 4 5" fans out from its first corner, last triangle first: 5 4 1, then 4 3 1,
    // then 3 2 1.
    for (const char* text : texts) expect_same(text, text);
}

// The workload's shape, on a small grid: every vertex's v, then vt, then vn, then two faces a quad.
TEST_F(ObjImportOracleTest, ATerrainGrid) {
    const int quads = 12, side = quads + 1;
    std::string text = "# terrain grid 12 x 12 quads, cell 2\no terrain\n";
    char line[128];
    for (int k = 0; k < side * side; ++k) {
        const double x = 2.0 * (k % side), y = 2.0 * (k / side);
        std::snprintf(line, sizeof line, "v %.4f %.4f %.4f\n", x, y,
                      40 * std::sin(x / 97) * std::cos(y / 131));
        text += line;
    }
    for (int k = 0; k < side * side; ++k) {
        std::snprintf(line, sizeof line, "vt %.6f %.6f\n", (k % side) / double(quads),
                      (k / side) / double(quads));
        text += line;
    }
    for (int k = 0; k < side * side; ++k) text += "vn 0.000000 -0.600000 0.800000\n";
    for (int j = 0; j < quads; ++j) {
        for (int i = 0; i < quads; ++i) {
            // OBJ numbers start at 1 and rows are 13 vertices apart, so the first quad has a = 1,
            // b = 2, c = 15, d = 14. The 144 quads make 288 triangles, or 864 vertices.
            const int a = j * side + i + 1, b = a + 1, c = a + side + 1, d = a + side;
            std::snprintf(line, sizeof line, "f %d/%d/%d %d/%d/%d %d/%d/%d\nf %d/%d/%d %d/%d/%d %d/%d/%d\n",
                          a, a, a, b, b, b, c, c, c, a, a, a, c, c, c, d, d, d);
            text += line;
        }
    }
    expect_same(text, "terrain");
}

TEST_F(ObjImportOracleTest, SeededRandomTexts) {
    for (unsigned seed = 0; seed < 400; ++seed) {
        RandomObj random(seed);
        expect_same(random.text(1 + static_cast<int>(seed % 60)), "seed " + std::to_string(seed));
    }
}

// Before kaz_init there is no model layout: every vertex write is refused with its report.
TEST_F(ObjImportOracleTest, WithoutTheModelLayout) {
    const rt::VertexFormat layout = KAZ_format;
    // KAZ_format is a global that outlives the test, so it is put back afterwards. The checks in
    // expect_same do not abort, so the restoring line is reached even when they fail. The text
    // asks for nine vertex writes, three from the first face and six from the second.
    KAZ_format = rt::VertexFormat{};
    expect_same("v 1 2 3\nf 1 1 1\nf 1 1 1 1\n", "no layout");
    KAZ_format = layout;
}

TEST_F(ObjImportOracleTest, MissingFile) {
    const Imported literal = run(obj_import_literal, dirs.working() + "none.obj");
    EXPECT_TRUE(run(kaz_model_load_obj_obsolete, dirs.working() + "none.obj") == literal);
    EXPECT_TRUE(run(kaz_model_load_obj_obsolete, dirs.working()) == run(obj_import_literal, dirs.working()));
}

// Numbers alone, many more of them than the texts hold: digit runs of every length around the
// eight-at-a-time reads and the exact-decimal limit, signs, points, exponents, white space and
// what follows the number.
TEST(ObjRealOracle, ReadsEveryNumberAsTheLiteralForm) {
    std::mt19937 g(5);
    auto below = [&](int n) { return static_cast<int>(g() % static_cast<unsigned>(n)); };
    auto digits = [&](int count) {
        std::string out;
        // A quarter of the digits are forced to 0, so runs of zeros at either end of a number turn
        // up often.
        for (int i = 0; i < count; ++i) out += static_cast<char>('0' + (below(4) == 0 ? 0 : below(10)));
        return out;
    };
    const char* leads[] = {"", "", "", " ", "\t", "  \t", "\r", "\v"};
    const char* signs[] = {"", "", "-", "+", "--"};
    const char* tails[] = {"", "", " ", "/", "x", "e", "e5", "E-3", "e+", ".", "\n", "7", "\xa0"};
    for (int i = 0; i < 300000; ++i) {
        // The bounds 8, 5 and 13 are the lengths of the three lists and must change with them.
        // Digit runs may be empty, which yields texts such as "-" or ".5"; one run in three has up
        // to 23 digits, the rest up to 8.
        std::string text =
            std::string(leads[below(8)]) + signs[below(5)] + digits(below(3) == 0 ? below(24) : below(9));
        if (below(2) == 0) text += "." + digits(below(3) == 0 ? below(24) : below(9));
        text += tails[below(13)];
        const double fast = kaz__obj_real(text), literal = obj_real_literal(text);
        // Comparing bits rather than values tells -0 from 0, which == would treat as equal.
        ASSERT_EQ(std::bit_cast<std::uint64_t>(fast), std::bit_cast<std::uint64_t>(literal))
            << "\"" << text << "\"";
        // And as the field of a line, up to its first space.
        const char* p = text.data();
        // The field ends at the first space even when that space leads: " 12" reads as 12 above
        // but as an empty field, so 0, here.
        const double field = kaz__obj_read_real(p, text.data() + text.size(), true);
        const std::string_view before_space = std::string_view(text).substr(0, text.find(' '));
        ASSERT_EQ(std::bit_cast<std::uint64_t>(field),
                  std::bit_cast<std::uint64_t>(obj_real_literal(before_space)))
            << "\"" << text << "\"";
        // Wherever the reader leaves p, it must not have passed the space that ends the field, or
        // the next field of the line would be read from the wrong place.
        ASSERT_LE(p, text.data() + before_space.size());
    }
}

}  // namespace
}  // namespace kaz_test
