const int MAXLIGHTS = 32;

#include "world.glsl"
#include "rect.glsl"
#include "lights.glsl"
#include "rim.glsl"
#include "cel.glsl"
#include "normal_map.glsl"

void main() {
    KazSurface s = kazLitSurface();
    gm_FragColor = vec4(s.rgb, s.alpha);
}
