#pragma once
// The per-shader uniform tables that kaz_init fills once the model shaders are built.
//
// All six tables (KAZ_bUni ... KAZ_rUni, kaz/model/globals.h) are indexed by one numbering of 22 names;
// each fetches only the indices its shader uses, in a fixed order, leaves the others 0 and ends at its
// highest fetched index (lengths 16, 16, 17, 20, 22, 22). Entries 14 and 20 hold sampler stages.
#include <array>
#include <string_view>

// The numbering shared by the six tables.
enum KazUniform {
    kUniReflectivity = 0,
    kUniDamping = 1,
    kUniCelSteps = 2,
    kUniRimPower = 3,
    kUniRimFactor = 4,
    kUniNormalMapFactor = 5,
    kUniMinSamples = 6,
    kUniMaxSamples = 7,
    kUniHeightMapScale = 8,
    kUniAnimate = 9,
    kUniBoneDQ = 10,
    kUniLightArray = 11,
    kUniLightNum = 12,
    kUniAmbientColor = 13,
    kUniNormalMapSampler = 14,
    kUniTexScale = 15,
    kUniNomScale = 16,
    kUniRefScale = 17,
    kUniOutlineThickness = 18,
    kUniOutlineColour = 19,
    kUniReflectionSampler = 20,
    kUniReflectionFactor = 21,
};

// The uniform name of each index.
inline constexpr std::array<std::string_view, 22> kUniformNames = {
    "reflectivity",      "damping",          "celSteps",         "rimPower",
    "rimFactor",         "normalMapFactor",  "minSamples",       "maxSamples",
    "heightMapScale",    "animate",          "boneDQ",           "lightArray",
    "lightNum",          "ambientColor",     "normalMapSampler", "texScale",
    "nomScale",          "refScale",         "outlineThickness", "outlineColour",
    "reflectionSampler", "reflectionFactor",
};

// Fetches the uniform handles of the six model shaders into KAZ_bUni, KAZ_vUni, KAZ_fUni, KAZ_oUni,
// KAZ_sUni and KAZ_rUni, building the shaders if they are not built yet.
void kaz__init_uniform_tables();
