// Per-vertex lighting of the vertex-lit shaders. Needs world.glsl, lights.glsl and rim.glsl.
uniform vec3 ambientColor;

// p and n are the (skinned) object-space position and normal.
void kazVertexLight(vec3 p, vec3 n, out vec3 shade, out vec3 specular, out float rim) {
    vec3 P = (gm_Matrices[MATRIX_WORLD] * vec4(p, 1.0)).xyz;
    vec3 N = kazNormalize((gm_Matrices[MATRIX_WORLD] * vec4(n, 0.0)).xyz);
    vec3 E = kazNormalize(kazWorldCameraPos() - P);
    shade = vec3(0.0);
    specular = vec3(0.0);
    kazAddLights(P, N, E, 1.0, shade, specular);
    rim = rimPower > 0.0 ? kazRimLight(E, N) : 0.0;
}
