#pragma once
// The eight shader programs as the game's shader assets. Each is compiled from its embedded source
// on first use in the open GPU context and kept; after the context is closed and reopened it is
// compiled again. A program that fails to compile reports its log and gives an invalid handle.
#include <kaz/runtime/gpu/handles.h>

rt::Shader sh_kaz_passthrough();
rt::Shader sh_kaz_basic();
rt::Shader sh_kaz_vertex_shading();
rt::Shader sh_kaz_fragment_shading();
rt::Shader sh_kaz_vertex_outline();
rt::Shader sh_kaz_vertex_spheremap();
rt::Shader sh_kaz_fragment_reflection();
rt::Shader sh_shadow();
