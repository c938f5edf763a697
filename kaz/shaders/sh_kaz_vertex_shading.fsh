in vec2 v_vTexcoord;
in vec4 v_vColour;
in vec3 v_vShade;
in vec3 v_vSpecular;
in float v_vRimLight;

uniform vec3 ambientColor;

#include "cel.glsl"

void main() {
    vec4 base = texture(gm_BaseTexture, v_vTexcoord);
    if (base.a < 0.01) discard;
    vec3 shade = v_vShade;
    vec3 specular = v_vSpecular;
    if (celSteps > 0.0) {
        shade = kazCelRound(shade);
        specular = kazCelRound(specular);
    }
    gm_FragColor = vec4(specular + v_vRimLight + (ambientColor + shade) * v_vColour.rgb * base.rgb,
                        v_vColour.a * base.a);
}
