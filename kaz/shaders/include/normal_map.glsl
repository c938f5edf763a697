// The per-fragment surface of the normal-mapped shaders: parallax search in the height that the
// normal map's alpha holds, the mapped normal, lights, specular, rim and cel banding.
// Needs rect.glsl, lights.glsl, rim.glsl and cel.glsl.
const int maxHeightmapSamples = 80;

uniform sampler2D normalMapSampler;
uniform float normalMapFactor;
uniform float heightMapScale;
uniform float minSamples;
uniform float maxSamples;
uniform vec3 ambientColor;
uniform vec4 texScale;
uniform vec4 nomScale;

in vec2 v_vTexcoord;
in mat3 v_vTBN;
in vec3 v_vPos;
in vec3 v_vEyeVec;

vec4 kazNormalMapAt(vec2 coord) {
    return texture(normalMapSampler, kazInRect(nomScale, coord));
}

float kazHeightOf(vec4 c) {
    return mix(1.0, (c.a - 0.25) * 4.0 / 3.0, heightMapScale);
}

struct KazSurface {
    vec3 N;          // mapped world normal
    vec3 E;          // unit vector to the camera
    float specValue; // specular weight from the normal map's length
    vec3 rgb;        // lit colour before any reflection
    float alpha;
};

KazSurface kazLitSurface() {
    vec3 T = v_vTBN[0];
    vec3 B = v_vTBN[1];
    vec3 Nv = v_vTBN[2];
    KazSurface s;
    s.E = kazNormalize(v_vEyeVec);
    vec3 V = kazNormalize(vec3(dot(v_vEyeVec, T), dot(v_vEyeVec, B), dot(v_vEyeVec, Nv)));

    vec2 coord = v_vTexcoord;
    vec4 c = kazNormalMapAt(coord);
    float h = kazHeightOf(c);
    if (heightMapScale != 0.0) {
        // Edge-on the offset would be infinite.
        float vz = abs(V.z) < 1e-4 ? 1e-4 : V.z;
        vec2 offset = -V.xy / vz * heightMapScale;
        int steps = int(mix(maxSamples, minSamples, V.z));
        float stepSize = steps > 0 ? 1.0 / float(steps) : 0.0;
        float rayHeight = 1.0;
        for (int k = 0; k < maxHeightmapSamples; ++k) {
            if (k >= steps) break;
            if (h > rayHeight) {
                // Below the surface: step back and refine.
                rayHeight += stepSize;
                coord -= stepSize * offset;
                stepSize *= 0.5;
            }
            rayHeight -= stepSize;
            coord += stepSize * offset;
            c = kazNormalMapAt(coord);
            h = kazHeightOf(c);
        }
    }

    vec3 m = 1.0 - 2.0 * c.rgb;
    s.specValue = (length(m) - 0.5) * 2.0;
    m.xy *= normalMapFactor;
    m.z *= 1.0 - abs(normalMapFactor);
    m.z = max(m.z, 0.1);
    s.N = kazNormalize(m.x * T + m.y * B + m.z * Nv);

    vec3 shade = vec3(0.0);
    vec3 specular = vec3(0.0);
    kazAddLights(v_vPos, s.N, s.E, s.specValue, shade, specular);
    float rim = rimPower > 0.0 && rimFactor > 0.0 ? kazRimLight(s.E, s.N) : 0.0;
    if (celSteps > 0.0) {
        shade = kazCelRound(shade);
        specular = kazCelFloor(specular);
    }

    vec4 base = texture(gm_BaseTexture, kazInRect(texScale, coord));
    if (base.a < 0.01) discard;
    s.rgb = specular + rim + (ambientColor + shade) * base.rgb;
    s.alpha = base.a;
    return s;
}
