/*
 * Fills the six global uniform tables by looking up each listed index's name in the given shader.
 * Every table is replaced whole, so a repeated call leaves nothing of the old handles.
 */
#include <kaz/model/uniform_tables.h>

#include <algorithm>
#include <initializer_list>

#include <kaz/model/globals.h>
#include <kaz/runtime/gpu/shader.h>
#include <kaz/shaders/programs.h>

namespace {

// The indices may come in any order, since the table only ever grows: {9, 10, 15} takes it to 10,
// 11 and then 16 entries, with 0 to 8 and 11 to 14 left at 0.
UniformTable fetch(rt::Shader shader, std::initializer_list<int> indices) {
    UniformTable table;
    for (const int k : indices) {
        const auto slot = static_cast<std::size_t>(k);
        // Entries created without being fetched hold 0, as a growing array does.
        table.resize(std::max(table.size(), slot + 1), 0);
        const std::string_view name = kUniformNames[slot];
        table[slot] = k == kUniNormalMapSampler || k == kUniReflectionSampler
                          ? rt::shader_get_sampler_index(shader, name).id
                          : rt::shader_get_uniform(shader, name).id;
    }
    return table;
}

}  // namespace

void kaz__init_uniform_tables() {
    KAZ_bUni = fetch(sh_kaz_basic(), {9, 10, 15});
    KAZ_vUni = fetch(sh_kaz_vertex_shading(), {9, 10, 11, 12, 13, 0, 1, 2, 3, 4, 15});
    KAZ_fUni = fetch(sh_kaz_fragment_shading(), {9, 10, 11, 12, 13, 0, 1, 2, 3, 4, 14, 5, 8, 6, 7, 15, 16});
    KAZ_oUni = fetch(sh_kaz_vertex_outline(), {9, 10, 11, 12, 13, 0, 1, 2, 3, 4, 15, 18, 19});
    KAZ_sUni = fetch(sh_kaz_vertex_spheremap(), {9, 10, 11, 12, 13, 0, 1, 2, 3, 4, 15, 17, 20, 21});
    // The fragment shading list plus 17, 20 and 21, the same three that the sphere map table adds
    // to the vertex shading list.
    KAZ_rUni = fetch(sh_kaz_fragment_reflection(),
                     {9, 10, 11, 12, 13, 0, 1, 2, 3, 4, 14, 5, 8, 6, 7, 15, 16, 17, 20, 21});
}
