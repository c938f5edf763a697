#pragma once
// The toolkit's global state, made by kaz_init (kaz/model/init.h) and shared by every script.
#include <vector>

#include <kaz/model/path.h>
#include <kaz/model/texture_registry.h>
#include <kaz/runtime/gpu/handles.h>

// Vertex layout of every model vertex buffer, 44 bytes a vertex:
//   0 position 3 floats, 12 normal 3 floats, 24 texcoord 2 floats,
//   32 colour (tangent, bitangent sign in w), 36 colour (four bone numbers), 40 colour (four weights).
extern int KAZ_format_bytes;  // 44
extern rt::VertexFormat KAZ_format;
extern rt::VertexFormat KAZ_wireframe;  // position only; made and kept
extern rt::VertexBuffer KAZ_pathModel;  // an empty spare vertex buffer; made and kept

// Ids of the loaded models (kaz/model/model_record.h), in load order.
extern std::vector<int> KAZ_modelList;
// Every path; path id 3k is element k (kaz/model/path.h).
extern std::vector<PathEntry> KAZ_pathList;
// Every texture; texture id 7k is element k (kaz/model/texture_registry.h).
extern std::vector<TextureEntry> KAZ_textureList;

extern std::vector<double> KAZ_ambientColor;  // r, g, b in 0..1; [0.4, 0.4, 0.4] after kaz_init
// 8 values per light: x, y, z, w, then r, g, b, intensity (see kaz/model/light*.h); [0] holds no light.
extern std::vector<double> KAZ_lights;
extern int KAZ_colTriBytes;  // 48, the bytes of one collision triangle

// The six uniform tables, one per model shader, all indexed by one numbering of 22 uniforms
// (0 reflectivity ... 21 reflectionFactor). Each entry holds the raw handle number: a uniform's
// (rt::Uniform), a sampler index's at 14 and 20 (rt::Sampler), -1 for a name the shader lacks, and 0
// for an index the table does not fetch. A table's length is its highest fetched index plus one.
using UniformTable = std::vector<int>;
extern UniformTable KAZ_bUni;  // sh_kaz_basic
extern UniformTable KAZ_vUni;  // sh_kaz_vertex_shading
extern UniformTable KAZ_fUni;  // sh_kaz_fragment_shading
extern UniformTable KAZ_oUni;  // sh_kaz_vertex_outline
extern UniformTable KAZ_sUni;  // sh_kaz_vertex_spheremap
extern UniformTable KAZ_rUni;  // sh_kaz_fragment_reflection
