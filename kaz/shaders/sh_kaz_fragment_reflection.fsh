const int MAXLIGHTS = 32;

uniform sampler2D reflectionSampler;
uniform float reflectionFactor;
uniform vec4 refScale;

#include "world.glsl"
#include "rect.glsl"
#include "lights.glsl"
#include "rim.glsl"
#include "cel.glsl"
#include "normal_map.glsl"
#include "reflection.glsl"

void main() {
    KazSurface s = kazLitSurface();
    vec3 rgb = s.rgb;
    float f = reflectionFactor;
    if (f > 0.0) {
        vec3 d = kazNormalize(reflect(-s.E, s.N));
        float u = atan(d.y, d.x) / (2.0 * 3.14159);
        float v = acos(clamp(d.z, -1.0, 1.0)) / 3.14159;
        // The wrap happens inside the map's own rectangle, so maps on shared pages work too.
        vec3 reflected = texture(reflectionSampler, kazInRect(refScale, vec2(fract(u), v))).rgb;
        rgb = kazBlendReflection(rgb, reflected, f, s.specValue);
    }
    gm_FragColor = vec4(rgb, s.alpha);
}
