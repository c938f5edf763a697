in vec2 v_vTexcoord;
in vec4 v_vColour;

void main() {
    vec4 colour = v_vColour * texture(gm_BaseTexture, v_vTexcoord);
    if (colour.a < 0.01) discard;
    gm_FragColor = colour;
}
