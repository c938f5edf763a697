// World-space helpers of the lit shaders.

// The world point that the view matrix takes to the origin: -Q^T t.
vec3 kazWorldCameraPos() {
    mat4 V = gm_Matrices[MATRIX_VIEW];
    return -(V[3].xyz * mat3(V));
}

// A zero vector stays zero instead of turning into NaN.
vec3 kazNormalize(vec3 v) {
    float len = length(v);
    return len > 0.0 ? v / len : v;
}
