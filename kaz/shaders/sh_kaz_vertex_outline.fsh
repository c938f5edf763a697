in vec2 v_vTexcoord;
in vec3 v_vShade;
in vec3 v_vSpecular;
in float v_vRimLight;
in float v_vOutline;

uniform vec3 ambientColor;
uniform vec3 outlineColour;

#include "cel.glsl"

void main() {
    if (v_vOutline != 0.0) {
        gm_FragColor = vec4(outlineColour, 1.0);
        return;
    }
    vec4 base = texture(gm_BaseTexture, v_vTexcoord);
    if (base.a < 0.01) discard;
    vec3 shade = v_vShade;
    vec3 specular = v_vSpecular;
    if (celSteps > 0.0) {
        shade = kazCelRound(shade);
        specular = kazCelFloor(specular);
    }
    gm_FragColor = vec4(specular + v_vRimLight + (ambientColor + shade) * base.rgb, base.a);
}
