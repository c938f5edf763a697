/*
 * Feeds short pieces of shader source to the uniform parser and compares the names, in order, and
 * the types that come back. The parser takes plain text, so the tests need no GPU fixture.
 */
#include <kaz/runtime/gpu/uniform_declarations.h>

#include <gtest/gtest.h>

namespace {

using rt::gpu_detail::parse_uniform_declarations;

struct Case {
    const char* source;
    std::vector<std::string> names;
};

TEST(UniformDeclarations, FindsEveryDeclaredName) {
    // The keyword counts only as a whole word outside comments, so uniform_count and uniformish
    // declare nothing. A block, or text that ends before a name, gives an empty list.
    const Case cases[] = {
        {"uniform float a;", {"a"}},
        {"uniform vec4 lightArray[64];", {"lightArray"}},
        {"uniform vec4 lightArray[MAXLIGHTS * 2];", {"lightArray"}},
        {"uniform lowp vec3 a, b[2], c;", {"a", "b", "c"}},
        {"layout(location = 3) uniform mediump float x;", {"x"}},
        {"uniform sampler2D normalMapSampler;", {"normalMapSampler"}},
        {"// uniform float commented;\nuniform int shown;", {"shown"}},
        {"/* uniform float a;\n uniform float b; */ uniform float c;", {"c"}},
        {"#define uniform_count 3\nuniform float y;", {"y"}},
        {"uniform Block { float inside; } block;", {}},
        {"float uniformish; uniform", {}},
        {"uniform float", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> names;
        for (const auto& d : parse_uniform_declarations(c.source)) names.push_back(d.name);
        EXPECT_EQ(names, c.names) << c.source;
    }
}

TEST(UniformDeclarations, KeepsTheType) {
    // The precision word highp is skipped: the type is the word after it.
    const auto d = parse_uniform_declarations("uniform highp sampler2D map; uniform vec2 s;");
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0].type, "sampler2D");
    EXPECT_EQ(d[1].type, "vec2");
}

}  // namespace
