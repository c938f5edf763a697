// Material type 2: skinned; normal map, parallax, lights, specular, cel and rim light per fragment.
#include "tangent_frame.vsh.glsl"
