// Blending in a reflection colour: first weighted by its brightness, then, for a factor above 0.5,
// toward the pure reflection.
vec3 kazBlendReflection(vec3 rgb, vec3 reflected, float factor, float weight) {
    float grey = (reflected.r + reflected.g + reflected.b) / 3.0;
    rgb = mix(rgb, reflected, weight * min(2.0 * factor, 1.0) * grey);
    if (factor > 0.5) rgb = mix(rgb, reflected, 2.0 * factor - 1.0);
    return rgb;
}
