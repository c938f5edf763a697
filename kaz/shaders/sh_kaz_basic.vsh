// Material type 0: skinned, unlit, vertex colour times texture.
const int maxBones = 64;
#define KAZ_MAX_BONES maxBones

in vec3 in_Position;
in vec2 in_TextureCoord;
in vec4 in_Colour;
in vec4 in_Colour2;
in vec4 in_Colour3;

out vec2 v_vTexcoord;
out vec4 v_vColour;

uniform vec4 texScale;

#include "skinning.glsl"
#include "rect.glsl"

void main() {
    vec3 p = in_Position;
    if (animate == 1) {
        vec4 R, D;
        if (kazBlendBones(in_Colour2, in_Colour3, R, D)) p = kazTransform(R, D, p);
    }
    v_vTexcoord = kazInRect(texScale, in_TextureCoord);
    v_vColour = in_Colour;
    gl_Position = gm_Matrices[MATRIX_WORLD_VIEW_PROJECTION] * vec4(p, 1.0);
}
