// Rim light, strongest where the surface turns away from the camera.
uniform float rimPower;
uniform float rimFactor;

float kazRimLight(vec3 E, vec3 N) {
    return rimFactor * pow(1.0 - max(dot(E, N), 0.0), rimPower);
}
