/*
 * Gathers the GLSL arrays, declared extern here, into one constant table of named vertex and
 * fragment sources, searched by name or handed out whole. The table is static, so the spans and
 * pointers returned stay valid while the program runs.
 */
#include <kaz/shaders/shaders.h>

#include <array>

#define KAZ_GLSL_PROGRAM(name)      \
    namespace kaz::glsl {           \
    extern const char name##_vsh[]; \
    extern const char name##_fsh[]; \
    }
KAZ_GLSL_PROGRAM(sh_kaz_passthrough)
KAZ_GLSL_PROGRAM(sh_kaz_basic)
KAZ_GLSL_PROGRAM(sh_kaz_vertex_shading)
KAZ_GLSL_PROGRAM(sh_kaz_fragment_shading)
KAZ_GLSL_PROGRAM(sh_kaz_vertex_outline)
KAZ_GLSL_PROGRAM(sh_kaz_vertex_spheremap)
KAZ_GLSL_PROGRAM(sh_kaz_fragment_reflection)
KAZ_GLSL_PROGRAM(sh_shadow)
#undef KAZ_GLSL_PROGRAM

namespace kaz {
namespace {

// The name is also made into the lookup string: sh_shadow gives "sh_shadow", sh_shadow_vsh and
// sh_shadow_fsh. Each array must end in a null, which is where its string_view stops.
#define KAZ_GLSL_ENTRY(name)                      \
    ShaderSource {                                \
#name, glsl::name##_vsh, glsl::name##_fsh \
    }
const std::array<ShaderSource, 8> kSources = {
    KAZ_GLSL_ENTRY(sh_kaz_passthrough),         KAZ_GLSL_ENTRY(sh_kaz_basic),
    KAZ_GLSL_ENTRY(sh_kaz_vertex_shading),      KAZ_GLSL_ENTRY(sh_kaz_fragment_shading),
    KAZ_GLSL_ENTRY(sh_kaz_vertex_outline),      KAZ_GLSL_ENTRY(sh_kaz_vertex_spheremap),
    KAZ_GLSL_ENTRY(sh_kaz_fragment_reflection), KAZ_GLSL_ENTRY(sh_shadow),
};
#undef KAZ_GLSL_ENTRY

}  // namespace

std::span<const ShaderSource> shader_sources() {
    return kSources;
}

const ShaderSource* shader_source(std::string_view name) {
    for (const ShaderSource& source : kSources) {
        if (source.name == name) return &source;
    }
    return nullptr;
}

}  // namespace kaz
