uniform vec4 Colour;

void main() {
    gm_FragColor = Colour;
}
