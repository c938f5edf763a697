/*
 * Draws a model's submodels in list order: each visible one has its textures and material row
 * looked up, its shader selected and filled, and its vertex buffer submitted. The send functions
 * each write one group of uniforms, and prepare_material chooses the groups by material type,
 * selecting the shader before it sends anything. When a submodel has the same material row and
 * texture ids as the one before it, the sending is skipped, since the shader still holds those
 * values.
 */
#include <kaz/model/draw.h>

#include <cstddef>
#include <optional>

#include <kaz/model/globals.h>
#include <kaz/model/model_record.h>
#include <kaz/model/texture_registry.h>
#include <kaz/model/uniform_tables.h>
#include <kaz/runtime/gpu/context.h>
#include <kaz/runtime/gpu/shader.h>
#include <kaz/runtime/gpu/state.h>
#include <kaz/runtime/gpu/texture.h>
#include <kaz/runtime/gpu/vertex.h>
#include <kaz/runtime/numeric.h>
#include <kaz/shaders/programs.h>

namespace {

// Texture ids are 7 times the position in the registry, so these are its first and second entries,
// in the order kaz_init adds them.
constexpr int kTexDefault = 0;
constexpr int kNomDefault = 7;

// The table of the selected shader; entries not fetched by a shader are never read.
class Uniforms {
  public:
    // Keeps a reference, so the table has to outlive this object; the tables passed in are
    // globals.
    explicit Uniforms(const UniformTable& table) : table_(table) {}

    rt::Uniform operator[](KazUniform k) const { return rt::Uniform{at(k)}; }
    rt::Sampler sampler(KazUniform k) const { return rt::Sampler{at(k)}; }

  private:
    // Tables differ in length, so an index past the end gives -1, the same number as a name the
    // shader lacks. With a table of 12 entries, index 14 gives -1.
    int at(KazUniform k) const {
        const auto slot = static_cast<std::size_t>(k);
        return slot < table_.size() ? table_[slot] : -1;
    }
    const UniformTable& table_;
};

void set_rect(rt::Uniform uniform, const std::array<double, 4>& r) {
    rt::shader_set_uniform_f(uniform, r[0], r[1], r[2], r[3]);
}

// The flag is separate from the sample, so an animated call with an empty sample still counts as
// animated.
struct DrawCall {
    bool animate;
    kaz::Reals sample;
};

void send_bones(const Uniforms& u, const DrawCall& call) {
    // Sent in both cases: the shader keeps its values between draws, so a still model would
    // otherwise be drawn with the 1 of an earlier animated call.
    rt::shader_set_uniform_i(u[kUniAnimate], call.animate ? 1 : 0);
    if (call.animate) rt::shader_set_uniform_f_array(u[kUniBoneDQ], call.sample);
}

void send_lights(const Uniforms& u) {
    rt::shader_set_uniform_f_array(u[kUniLightArray], KAZ_lights);
    // The division drops a partial entry: the empty list [0] has size 1 and gives 0 lights, while
    // 16 values give 2.
    rt::shader_set_uniform_i(u[kUniLightNum], static_cast<int>(KAZ_lights.size() / 8));
    const auto ambient = [](std::size_t i) {
        return i < KAZ_ambientColor.size() ? KAZ_ambientColor[i] : 0.0;
    };
    rt::shader_set_uniform_f(u[kUniAmbientColor], ambient(0), ambient(1), ambient(2));
}

void send_shading(const Uniforms& u, const MaterialRow& m) {
    rt::shader_set_uniform_f(u[kUniReflectivity], m.reflectivity);
    rt::shader_set_uniform_f(u[kUniDamping], m.damping);
    rt::shader_set_uniform_f(u[kUniCelSteps], m.celSteps);
    rt::shader_set_uniform_f(u[kUniRimPower], m.rimPower);
    rt::shader_set_uniform_f(u[kUniRimFactor], m.rimFactor);
}

// Types 1, 3 and 4.
void send_lit_values(const Uniforms& u, const DrawCall& call, const MaterialRow& m) {
    send_bones(u, call);
    send_lights(u);
    send_shading(u, m);
}

// Types 2 and 5: the normal map's values come between the bones and the lights.
void send_normal_mapped(const Uniforms& u, const DrawCall& call, const MaterialRow& m,
                        const KazBoundTexture& base, const KazBoundTexture& normal) {
    send_bones(u, call);
    rt::texture_set_stage(u.sampler(kUniNormalMapSampler), normal.texture);
    rt::shader_set_uniform_f(u[kUniNormalMapFactor], m.normalMapFactor);
    send_lights(u);
    send_shading(u, m);
    rt::shader_set_uniform_f(u[kUniHeightMapScale], m.heightMapScale);
    rt::shader_set_uniform_f(u[kUniMinSamples], m.minSamples);
    rt::shader_set_uniform_f(u[kUniMaxSamples], m.maxSamples);
    set_rect(u[kUniTexScale], base.rect);
    set_rect(u[kUniNomScale], normal.rect);
}

// The per-submodel lists may be shorter than the list of vertex buffers. A missing Visible entry
// then reads 0, which hides the submodel, and a missing texture entry reads -1.
template <class T>
T element_or(const std::vector<T>& values, std::size_t i, T fallback) {
    return i < values.size() ? values[i] : fallback;
}

// Selects the shader of the material type and sends its values. False for a type that has no shader.
bool prepare_material(const ModelRecord& record, std::size_t i, const MaterialRow& m, const DrawCall& call,
                      const KazBoundTexture& base, bool filtering) {
    const double type = m.type;
    if (rt::equal(type, 0)) {
        rt::shader_set(sh_kaz_basic());
        const Uniforms u(KAZ_bUni);
        send_bones(u, call);
        set_rect(u[kUniTexScale], base.rect);
    } else if (rt::equal(type, 1)) {
        rt::shader_set(sh_kaz_vertex_shading());
        const Uniforms u(KAZ_vUni);
        send_lit_values(u, call, m);
        set_rect(u[kUniTexScale], base.rect);
    } else if (rt::equal(type, 2)) {
        const KazBoundTexture normal = kaz__draw_texture(element_or(record.nomInd, i, -1), kNomDefault);
        rt::shader_set(sh_kaz_fragment_shading());
        send_normal_mapped(Uniforms(KAZ_fUni), call, m, base, normal);
    } else if (rt::equal(type, 3)) {
        // Not put back here; draw restores the mode after the last submodel.
        rt::gpu_set_cullmode(rt::cull_noculling);
        rt::shader_set(sh_kaz_vertex_outline());
        const Uniforms u(KAZ_oUni);
        send_lit_values(u, call, m);
        set_rect(u[kUniTexScale], base.rect);
        // Thickness is sent relative to the window width: 4 in a window 1280 wide becomes
        // 0.003125.
        rt::shader_set_uniform_f(u[kUniOutlineThickness], m.outlineThickness / rt::window_get_width());
        rt::shader_set_uniform_f(u[kUniOutlineColour], m.outlineColour[0], m.outlineColour[1],
                                 m.outlineColour[2]);
    } else if (rt::equal(type, 4)) {
        const KazBoundTexture reflection = kaz__draw_texture(m.reflectionMap, kTexDefault);
        rt::shader_set(sh_kaz_vertex_spheremap());
        const Uniforms u(KAZ_sUni);
        send_lit_values(u, call, m);
        set_rect(u[kUniTexScale], base.rect);
        set_rect(u[kUniRefScale], reflection.rect);
        rt::texture_set_stage(u.sampler(kUniReflectionSampler), reflection.texture);
        rt::shader_set_uniform_f(u[kUniReflectionFactor], m.reflectionFactor);
    } else if (rt::equal(type, 5)) {
        const KazBoundTexture normal = kaz__draw_texture(element_or(record.nomInd, i, -1), kNomDefault);
        const KazBoundTexture reflection = kaz__draw_texture(m.reflectionMap, kTexDefault);
        rt::shader_set(sh_kaz_fragment_reflection());
        const Uniforms u(KAZ_rUni);
        send_normal_mapped(u, call, m, base, normal);
        // Only this type insets the rectangle; type 4 sends the reflection map's rectangle as it
        // is.
        set_rect(u[kUniRefScale], kaz__reflection_rect(reflection, filtering));
        rt::texture_set_stage(u.sampler(kUniReflectionSampler), reflection.texture);
        rt::shader_set_uniform_f(u[kUniReflectionFactor], m.reflectionFactor);
    } else {
        // Neither shader nor values were touched, which the caller must know before it remembers
        // this material.
        return false;
    }
    return true;
}

// What a submodel's shader values are made from, within one call (the sample, the lights and the
// filter flag stay the same for the whole call).
struct MaterialKey {
    // The reflection map needs no field, because its id is part of the material row. The normal
    // map counts even for types that ignore it, which at worst sends the same values again.
    int row = -1;
    int texture = -1;
    int normalMap = -1;
    friend bool operator==(const MaterialKey&, const MaterialKey&) = default;
};

void draw(int model, const DrawCall& call) {
    // Read before the loop, because an outline material changes the cull mode on the way.
    const rt::CullMode savedCull = rt::gpu_get_cullmode();
    const bool filtering = rt::gpu_get_tex_filter();
    if (const ModelRecord* record = kaz_model_get(model)) {
        // The values of the submodel drawn last in this call, which its shader still holds.
        std::optional<MaterialKey> selected;
        for (std::size_t i = 0; i < record->vBuff.size(); ++i) {
            if (!rt::truthy(element_or(record->Visible, i, 0.0))) continue;
            const int texture = element_or(record->texInd, i, -1);
            // Looked up even when the key turns out unchanged, as the base texture is passed with
            // each submit.
            const KazBoundTexture base = kaz__draw_texture(texture, kTexDefault);
            const int row = kaz__submodel_material(*record, static_cast<int>(i));
            // Leaves the remembered key alone: nothing was sent, so the shader still holds the
            // previous values.
            if (row < 0) continue;
            const MaterialKey key{row, texture, element_or(record->nomInd, i, -1)};
            // Only the last key is remembered. Submodels with keys A, A, B, A are prepared at the
            // first, third and fourth.
            if (selected != key) {
                // A type without a shader is still drawn, under the shader that is current.
                const bool hasShader = prepare_material(
                    *record, i, record->material[static_cast<std::size_t>(row)], call, base, filtering);
                // After a type without a shader nothing is remembered, so the next submodel goes
                // through prepare_material whatever its key.
                selected = hasShader ? std::optional(key) : std::nullopt;
            }
            rt::vertex_submit(record->vBuff[i], rt::pr_trianglelist, base.texture);
        }
    }
    // Outside the test for the model, so an unknown id also ends with the default shader selected.
    rt::shader_reset();
    rt::gpu_set_cullmode(savedCull);
}

}  // namespace

// A candidate needs both a registry entry and a sprite that still exists. If both candidates fail,
// the result has width 0, which kaz__reflection_rect takes as nothing to inset.
KazBoundTexture kaz__draw_texture(int id, int fallbackId) {
    for (const int candidate : {id, fallbackId}) {
        const TextureEntry* entry = kaz__texture_entry(candidate);
        if (entry == nullptr || !rt::sprite_exists(entry->sprite)) continue;
        return {rt::sprite_get_texture(entry->sprite, 0),
                {entry->uOffset, entry->vOffset, entry->uScale, entry->vScale},
                rt::sprite_get_width(entry->sprite)};
    }
    return {};
}

// The width sets the inset on both axes. For a sprite 64 wide and the rectangle 0, 0, 1, 1, a
// texel is 0.015625, giving offsets of 0.015625 and scales of 0.96875.
std::array<double, 4> kaz__reflection_rect(const KazBoundTexture& map, bool filtering) {
    std::array<double, 4> rect = map.rect;
    // The width test also keeps the division below from dividing by 0.
    if (!filtering || map.spriteWidth <= 0) return rect;
    const double texelSize = 1.0 / map.spriteWidth;
    return {rect[0] + texelSize, rect[1] + texelSize, rect[2] - 2 * texelSize, rect[3] - 2 * texelSize};
}

void kaz_model_draw(int model) {
    // The empty sample is never read, since send_bones skips it when animate is false.
    draw(model, {false, {}});
}

void kaz_model_draw(int model, kaz::Reals sample) {
    draw(model, {true, sample});
}

void kaz_model_draw_basic(int model, rt::Texture texture) {
    const ModelRecord* record = kaz_model_get(model);
    if (record == nullptr) return;
    for (const rt::VertexBuffer vbuff : record->vBuff) rt::vertex_submit(vbuff, rt::pr_trianglelist, texture);
}
