// A texture's rectangle on its sprite (u offset, v offset, u scale, v scale): textures packed onto a
// shared page keep their coordinates in their own 0..1 space.
vec2 kazInRect(vec4 rect, vec2 coord) {
    return rect.xy + coord * rect.zw;
}
