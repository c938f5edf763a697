// Material type 3: as type 1, but vertices of faces turned away from the camera are pushed out along
// their normal and drawn in the outline colour, so they show as a rim around the silhouette.
const int maxBones = 64;
#define KAZ_MAX_BONES maxBones
const int MAXLIGHTS = 32;

in vec3 in_Position;
in vec3 in_Normal;
in vec2 in_TextureCoord;
in vec4 in_Colour;  // the hard (face) normal, xyz * 2 - 1
in vec4 in_Colour2;
in vec4 in_Colour3;

out vec2 v_vTexcoord;
out vec3 v_vShade;
out vec3 v_vSpecular;
out float v_vRimLight;
out float v_vOutline;

uniform vec4 texScale;
uniform float outlineThickness;

#include "skinning.glsl"
#include "world.glsl"
#include "rect.glsl"
#include "lights.glsl"
#include "rim.glsl"
#include "vertex_light.glsl"

void main() {
    vec3 p = in_Position;
    vec3 n = in_Normal;
    vec3 hardNormal = in_Colour.xyz * 2.0 - 1.0;
    if (animate == 1) {
        vec4 R, D;
        if (kazBlendBones(in_Colour2, in_Colour3, R, D)) {
            p = kazTransform(R, D, p);
            n = kazRotate(R, n);
            hardNormal = kazRotate(R, hardNormal);
        }
    }
    n = kazNormalize(n);
    hardNormal = kazNormalize(hardNormal);
    vec3 P = (gm_Matrices[MATRIX_WORLD] * vec4(p, 1.0)).xyz;
    vec3 H = kazNormalize((gm_Matrices[MATRIX_WORLD] * vec4(hardNormal, 0.0)).xyz);
    vec3 E = kazNormalize(kazWorldCameraPos() - P);
    if (dot(H, E) < 0.0) {
        // Scaled by depth so the outline keeps its width on screen.
        float z = (gm_Matrices[MATRIX_WORLD_VIEW] * vec4(p, 1.0)).z;
        p += 2.0 * n * z * outlineThickness;
        v_vOutline = 1.0;
        v_vShade = vec3(0.0);
        v_vSpecular = vec3(0.0);
        v_vRimLight = 0.0;
    } else {
        v_vOutline = 0.0;
        kazVertexLight(p, n, v_vShade, v_vSpecular, v_vRimLight);
    }
    v_vTexcoord = kazInRect(texScale, in_TextureCoord);
    gl_Position = gm_Matrices[MATRIX_WORLD_VIEW_PROJECTION] * vec4(p, 1.0);
}
