// Material type 4: as type 1, plus a sphere-map coordinate from the view-space normal.
const int maxBones = 64;
#define KAZ_MAX_BONES maxBones
const int MAXLIGHTS = 32;

in vec3 in_Position;
in vec3 in_Normal;
in vec2 in_TextureCoord;
in vec4 in_Colour;
in vec4 in_Colour2;
in vec4 in_Colour3;

out vec2 v_vTexcoord;
out vec4 v_vColour;
out vec3 v_vShade;
out vec3 v_vSpecular;
out float v_vRimLight;
out vec2 v_vReflectCoord;
out float v_vReflectFactor;

uniform vec4 texScale;
uniform float reflectionFactor;

#include "skinning.glsl"
#include "world.glsl"
#include "rect.glsl"
#include "lights.glsl"
#include "rim.glsl"
#include "vertex_light.glsl"

void main() {
    vec3 p = in_Position;
    vec3 n = in_Normal;
    if (animate == 1) {
        vec4 R, D;
        if (kazBlendBones(in_Colour2, in_Colour3, R, D)) {
            p = kazTransform(R, D, p);
            n = kazRotate(R, n);
        }
    }
    kazVertexLight(p, n, v_vShade, v_vSpecular, v_vRimLight);
    vec3 viewNormal = kazNormalize(mat3(gm_Matrices[MATRIX_WORLD_VIEW]) * n);
    v_vReflectCoord = 0.5 - 0.5 * viewNormal.xy;
    v_vReflectFactor = reflectionFactor;
    v_vTexcoord = kazInRect(texScale, in_TextureCoord);
    v_vColour = in_Colour;
    gl_Position = gm_Matrices[MATRIX_WORLD_VIEW_PROJECTION] * vec4(p, 1.0);
}
