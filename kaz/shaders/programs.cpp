#include <kaz/shaders/programs.h>

#include <string_view>

#include <kaz/runtime/gpu/shader.h>
#include <kaz/shaders/shaders.h>

namespace {

// The handle dies with the context (handles are never reused), so a dead one is rebuilt.
rt::Shader program(std::string_view name, rt::Shader& held) {
    if (rt::shader_exists(held)) return held;
    const kaz::ShaderSource* source = kaz::shader_source(name);
    held = rt::shader_create(name, source->vertex, source->fragment);
    return held;
}

}  // namespace

#define KAZ_PROGRAM(name)            \
    rt::Shader name() {              \
        static rt::Shader held;      \
        return program(#name, held); \
    }
KAZ_PROGRAM(sh_kaz_passthrough)
KAZ_PROGRAM(sh_kaz_basic)
KAZ_PROGRAM(sh_kaz_vertex_shading)
KAZ_PROGRAM(sh_kaz_fragment_shading)
KAZ_PROGRAM(sh_kaz_vertex_outline)
KAZ_PROGRAM(sh_kaz_vertex_spheremap)
KAZ_PROGRAM(sh_kaz_fragment_reflection)
KAZ_PROGRAM(sh_shadow)
#undef KAZ_PROGRAM
