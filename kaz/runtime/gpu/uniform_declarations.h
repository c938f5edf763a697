#pragma once
// The uniforms a GLSL source declares, read from its text: the compiler may optimise unused ones
// away, yet a declared name must still give a handle.
#include <string>
#include <string_view>
#include <vector>

namespace rt::gpu_detail {

struct UniformDeclaration {
    std::string type;  // "vec4", "sampler2D", ...
    std::string name;  // without any array size
};

// Every `uniform <type> name[, name...];` outside comments, in order, with qualifiers (layout(...),
// precision) skipped. Uniform blocks are not read.
std::vector<UniformDeclaration> parse_uniform_declarations(std::string_view source);

}  // namespace rt::gpu_detail
