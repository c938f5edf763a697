in vec2 v_vTexcoord;

void main() {
    vec4 base = texture(gm_BaseTexture, v_vTexcoord);
    if (base.a < 0.01) discard;
    gm_FragColor = base;
}
