// The vertex stage of the per-fragment shaders: skinned tangent frame, world position and eye vector.
const int maxBones = 64;
#define KAZ_MAX_BONES maxBones

in vec3 in_Position;
in vec3 in_Normal;
in vec2 in_TextureCoord;
in vec4 in_Colour;  // tangent xyz * 2 - 1, bitangent sign w * 2 - 1
in vec4 in_Colour2;
in vec4 in_Colour3;

out vec2 v_vTexcoord;
out mat3 v_vTBN;
out vec3 v_vPos;
out vec3 v_vEyeVec;

#include "skinning.glsl"
#include "world.glsl"

void main() {
    vec3 p = in_Position;
    vec3 n = in_Normal;
    vec3 t = in_Colour.xyz * 2.0 - 1.0;
    if (animate == 1) {
        vec4 R, D;
        if (kazBlendBones(in_Colour2, in_Colour3, R, D)) {
            p = kazTransform(R, D, p);
            n = kazRotate(R, n);
            t = kazRotate(R, t);
        }
    }
    mat3 world = mat3(gm_Matrices[MATRIX_WORLD]);
    vec3 T = kazNormalize(world * t);
    vec3 N = kazNormalize(world * n);
    vec3 B = kazNormalize(cross(T, N) * (in_Colour.w * 2.0 - 1.0));
    v_vTBN = mat3(T, B, N);
    v_vPos = (gm_Matrices[MATRIX_WORLD] * vec4(p, 1.0)).xyz;
    v_vEyeVec = kazWorldCameraPos() - v_vPos;
    v_vTexcoord = in_TextureCoord;
    gl_Position = gm_Matrices[MATRIX_WORLD_VIEW_PROJECTION] * vec4(p, 1.0);
}
