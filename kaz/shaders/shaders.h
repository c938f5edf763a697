#pragma once
// The GLSL sources of the eight shader programs, embedded at build time. Each is written for the
// platform's standard header (kaz/runtime/gpu/shader.h), which shader_create puts in front of it.
#include <span>
#include <string_view>

namespace kaz {

struct ShaderSource {
    std::string_view name;  // the program's name, e.g. "sh_kaz_basic"
    std::string_view vertex;
    std::string_view fragment;
};

// All eight, in a fixed order: sh_kaz_passthrough, sh_kaz_basic, sh_kaz_vertex_shading,
// sh_kaz_fragment_shading, sh_kaz_vertex_outline, sh_kaz_vertex_spheremap,
// sh_kaz_fragment_reflection, sh_shadow.
std::span<const ShaderSource> shader_sources();
// The program of that name, or nullptr.
const ShaderSource* shader_source(std::string_view name);

}  // namespace kaz
