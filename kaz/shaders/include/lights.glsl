// The light list: two vectors per light, a = (x, y, z, w), b = (r, g, b, intensity), or for a cone
// light b = (axis, cosine of the cut-off). w > 0 point light of range w, w = 0 directional light
// travelling along xyz, w < 0 cone light of range -w. The including shader defines MAXLIGHTS.
uniform vec4 lightArray[MAXLIGHTS];
uniform int lightNum;
uniform float reflectivity;
uniform float damping;

// The unit direction from the light to the surface; zero when the light sits on the surface, which
// then gets no light from it rather than a division by zero.
vec3 kazFromLight(vec3 P, vec3 lightPos, out float dist) {
    vec3 L = P - lightPos;
    dist = length(L);
    return dist > 0.0 ? L / dist : vec3(0.0);
}

// Adds the diffuse and specular light of the first lightNum lights that the array holds.
// specFactor scales the specular light (the normal map's SpecValue in the per-fragment shaders).
void kazAddLights(vec3 P, vec3 N, vec3 E, float specFactor, inout vec3 shade, inout vec3 specular) {
    for (int i = 0; i < MAXLIGHTS / 2; ++i) {
        if (i >= lightNum) break;
        vec4 a = lightArray[2 * i];
        vec4 b = lightArray[2 * i + 1];
        vec3 L;
        float attenuation = 1.0;
        vec3 colour = vec3(1.0);
        float dist;
        if (a.w > 0.0) {
            L = kazFromLight(P, a.xyz, dist);
            float fall = clamp(1.0 - dist * dist / (a.w * a.w), 0.0, 1.0);
            attenuation = fall * fall;
            colour = b.w * b.rgb;
        } else if (a.w == 0.0) {
            L = a.xyz;
            colour = b.w * b.rgb;
        } else {
            L = kazFromLight(P, a.xyz, dist);
            float along = dot(L, b.xyz);
            if (along > b.w) {
                float edge = min(1.0, 4.0 * (along - b.w) / max(1.0 - b.w, 1e-6));
                attenuation = clamp(1.0 - dist * dist / (a.w * a.w), 0.0, 1.0) * edge;
            } else {
                attenuation = 0.0;
                colour = vec3(0.0);
            }
        }
        shade += colour * max(0.0, -dot(N, L)) * attenuation;
        if (damping > 0.0 && reflectivity > 0.0) {
            vec3 r = L - 2.0 * dot(N, L) * N;
            specular += colour * pow(max(dot(r, E), 0.0), damping) * reflectivity * attenuation * specFactor;
        }
    }
}
