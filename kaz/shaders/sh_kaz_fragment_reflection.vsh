// Material type 5: as type 2, then an equirectangular reflection map.
#include "tangent_frame.vsh.glsl"
