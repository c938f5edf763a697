#pragma once
// One handle type per GPU resource kind. Handles are never reused: a freed resource's handle names
// nothing afterwards, and every call given a stale or invalid (-1) handle does nothing and returns
// the kind's "none" value.
#include <kaz/runtime/handle.h>

namespace rt {

struct VertexFormatTag;
struct VertexBufferTag;
struct ShaderTag;
struct UniformTag;
struct SamplerTag;
struct SpriteTag;
struct TextureTag;
struct SurfaceTag;
struct CameraTag;

using VertexFormat = Handle<VertexFormatTag>;
using VertexBuffer = Handle<VertexBufferTag>;
using Shader = Handle<ShaderTag>;
using Uniform = Handle<UniformTag>;
using Sampler = Handle<SamplerTag>;
using Sprite = Handle<SpriteTag>;
using Texture = Handle<TextureTag>;
using Surface = Handle<SurfaceTag>;
using Camera = Handle<CameraTag>;

// The "no texture" argument of vertex_submit and texture_set_stage: samplers then read opaque white.
inline constexpr Texture no_texture{};

}  // namespace rt
