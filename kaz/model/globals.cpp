/*
 * Defines the shared state, empty or zero until kaz_init fills it; until then a lookup in the
 * uniform tables finds no entry.
 */
#include <kaz/model/globals.h>

int KAZ_format_bytes = 0;
rt::VertexFormat KAZ_format;
rt::VertexFormat KAZ_wireframe;
rt::VertexBuffer KAZ_pathModel;

std::vector<int> KAZ_modelList;
std::vector<PathEntry> KAZ_pathList;
std::vector<TextureEntry> KAZ_textureList;

std::vector<double> KAZ_ambientColor;
std::vector<double> KAZ_lights;
int KAZ_colTriBytes = 0;

UniformTable KAZ_bUni;
UniformTable KAZ_vUni;
UniformTable KAZ_fUni;
UniformTable KAZ_oUni;
UniformTable KAZ_sUni;
UniformTable KAZ_rUni;
