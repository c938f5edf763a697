in vec2 v_vTexcoord;
in vec4 v_vColour;
in vec3 v_vShade;
in vec3 v_vSpecular;
in float v_vRimLight;
in vec2 v_vReflectCoord;
in float v_vReflectFactor;

uniform vec3 ambientColor;
uniform sampler2D reflectionSampler;
uniform vec4 refScale;

#include "cel.glsl"
#include "rect.glsl"
#include "reflection.glsl"

void main() {
    vec4 base = texture(gm_BaseTexture, v_vTexcoord);
    if (base.a < 0.01) discard;
    vec3 shade = v_vShade;
    vec3 specular = v_vSpecular;
    if (celSteps > 0.0) {
        shade = kazCelRound(shade);
        specular = kazCelFloor(specular);
    }
    vec3 rgb = specular + v_vRimLight + (ambientColor + shade) * v_vColour.rgb * base.rgb;
    float f = v_vReflectFactor;
    if (f > 0.0) {
        vec3 reflected = texture(reflectionSampler, kazInRect(refScale, v_vReflectCoord)).rgb;
        rgb = kazBlendReflection(rgb, reflected, f, 1.0);
    }
    gm_FragColor = vec4(rgb, v_vColour.a * base.a);
}
