// Dual-quaternion skinning. boneDQ holds two vectors per bone: the rotation part (x, y, z, w) at 2b
// and the dual part at 2b + 1. The including shader defines KAZ_MAX_BONES (64).
uniform int animate;
uniform vec4 boneDQ[2 * KAZ_MAX_BONES];

// Blends the vertex's four bones into a unit dual quaternion (R, D). False when no bone is usable:
// every bone number beyond the array or weights that sum to nothing; the vertex then stays as stored.
bool kazBlendBones(vec4 boneBytes, vec4 weights, out vec4 R, out vec4 D) {
    R = vec4(0.0);
    D = vec4(0.0);
    for (int j = 0; j < 4; ++j) {
        // Twice the byte, rounded: byte / 255 * 510 can land just below the whole number.
        int k = int(floor(boneBytes[j] * 255.0 + 0.5)) * 2;
        if (k < 2 * KAZ_MAX_BONES) {
            R += weights[j] * boneDQ[k];
            D += weights[j] * boneDQ[k + 1];
        }
    }
    float len = length(R);
    if (len < 1e-6) return false;
    float s = 1.0 / len;
    R *= s;
    D = (D - R * dot(R, D)) * s;
    return true;
}

vec3 kazRotate(vec4 R, vec3 v) {
    return v + 2.0 * cross(R.xyz, cross(R.xyz, v) + R.w * v);
}

vec3 kazTransform(vec4 R, vec4 D, vec3 p) {
    p = kazRotate(R, p);
    return p + 2.0 * (R.w * D.xyz - D.w * R.xyz + cross(R.xyz, D.xyz));
}
