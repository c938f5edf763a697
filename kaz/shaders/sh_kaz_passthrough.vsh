// A static model with its texture only.
in vec3 in_Position;
in vec2 in_TextureCoord;

out vec2 v_vTexcoord;

void main() {
    v_vTexcoord = in_TextureCoord;
    gl_Position = gm_Matrices[MATRIX_WORLD_VIEW_PROJECTION] * vec4(in_Position, 1.0);
}
