// Cel banding: celSteps bands per unit of light, 0 for none. Shade rounds half-way values down;
// the specular light of the per-fragment and reflective shaders is floored.
uniform float celSteps;

vec3 kazCelRound(vec3 v) {
    return ceil(max(v, 0.0) * celSteps - 0.5) / celSteps;
}

vec3 kazCelFloor(vec3 v) {
    return floor(max(v, 0.0) * celSteps) / celSteps;
}
