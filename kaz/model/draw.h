#pragma once
// Drawing a loaded model with its materials.
//
// kaz_model_draw draws each visible submodel with the shader of its material type (0 sh_kaz_basic,
// 1 sh_kaz_vertex_shading, 2 sh_kaz_fragment_shading, 3 sh_kaz_vertex_outline,
// 4 sh_kaz_vertex_spheremap, 5 sh_kaz_fragment_reflection), sending the material's values, its
// textures' rectangles, the light list and ambient colour (kaz/model/light.h), and, when a sample is
// given, the sample whole as boneDQ (animate 1; animate 0 otherwise). The base texture is bound as
// gm_BaseTexture, the normal map (types 2, 5) and reflection map (types 4, 5) to their sampler stages.
// Type 3 turns culling off for the rest of the call. At the end the default shader is selected and
// the cull mode found on entry is restored. The world, view and projection matrices are the caller's.
//
// A material type outside 0..5 selects no shader: its submodel is submitted under whatever shader is
// current. A submodel without a material row of its own is skipped. A texture id that names no
// entry, or an entry whose sprite was released, draws with the default texture instead ("TexDefault"
// for base and reflection maps, "NomDefault" for normal maps).
#include <array>

#include <kaz/math/real_array.h>
#include <kaz/runtime/gpu/handles.h>

void kaz_model_draw(int model);
void kaz_model_draw(int model, kaz::Reals sample);

// Submits every submodel, visible or not, with the given texture under the caller's shader and
// state; changes no state.
void kaz_model_draw_basic(int model, rt::Texture texture);

// A texture as the drawing binds it: its texture and its rectangle on the sprite (u offset, v offset,
// u scale, v scale).
struct KazBoundTexture {
    rt::Texture texture;
    std::array<double, 4> rect{0, 0, 1, 1};
    int spriteWidth = 0;
};

// The texture of an id, or of the fallback id when the id has no live sprite; no texture with the
// whole rectangle when neither has one.
KazBoundTexture kaz__draw_texture(int id, int fallbackId);
// The reflection rectangle of type 5: inset by one texel of the sprite's width on each side while
// texture filtering is on, so linear filtering does not reach past the rectangle.
std::array<double, 4> kaz__reflection_rect(const KazBoundTexture& map, bool filtering);
