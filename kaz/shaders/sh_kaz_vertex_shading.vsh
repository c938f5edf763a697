// Material type 1: skinned, lit per vertex.
const int MAXBONES = 64;
#define KAZ_MAX_BONES MAXBONES
const int MAXLIGHTS = 8;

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

uniform vec4 texScale;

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
    v_vTexcoord = kazInRect(texScale, in_TextureCoord);
    v_vColour = in_Colour;
    gl_Position = gm_Matrices[MATRIX_WORLD_VIEW_PROJECTION] * vec4(p, 1.0);
}
