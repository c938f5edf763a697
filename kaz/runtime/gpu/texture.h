#pragma once
// Sprites (images with one sub-image) and the textures they hold. A sprite keeps its pixels on the
// CPU as RGBA8, top row first; as a texture, v = 0 is its top row. Surfaces hold textures too
// (surface_get_texture). A texture handle dies with its sprite or surface; binding a dead one binds
// nothing (samplers read white).
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include <kaz/runtime/gpu/handles.h>

namespace rt {

// Loads a PNG file (any PNG colour type, converted to RGBA8). The image count, background removal
// and smoothing arguments are accepted for compatibility and ignored; the origin is kept. An invalid
// handle (and a report) when the file cannot be read.
Sprite sprite_add(std::string_view path, int image_count, bool remove_back, bool smooth, int x_origin,
                  int y_origin);
// A copy of the surface's rectangle at this moment: later drawing into the surface does not change it.
// The rectangle is clipped to the surface; an invalid handle when nothing is left.
Sprite sprite_create_from_surface(Surface surface, int x, int y, int w, int h, bool remove_back, bool smooth,
                                  int x_origin, int y_origin);
// A sprite from RGBA8 pixels, top row first (w * h * 4 bytes; an invalid handle when too short).
Sprite sprite_create_from_rgba(int w, int h, std::span<const std::uint8_t> rgba);
Sprite sprite_duplicate(Sprite sprite);
bool sprite_exists(Sprite sprite);
void sprite_delete(Sprite sprite);

int sprite_get_width(Sprite sprite);   // 0 for an invalid sprite
int sprite_get_height(Sprite sprite);  // 0 for an invalid sprite
int sprite_get_xoffset(Sprite sprite);
int sprite_get_yoffset(Sprite sprite);
// The texture of sub-image 0 (the only one); an invalid handle for an invalid sprite.
Texture sprite_get_texture(Sprite sprite, int subimage);
// The pixels, RGBA8, top row first (empty for an invalid sprite).
std::vector<std::uint8_t> sprite_get_rgba(Sprite sprite);
// One pixel as r, g, b, a (zeros outside the image).
std::array<std::uint8_t, 4> sprite_get_pixel(Sprite sprite, int x, int y);
// Writes sub-image 0 as an RGBA PNG, replacing the file whole or leaving it as it was; false, and
// "Could not save the sprite to <path>: <what failed>" reported, when it cannot be written.
bool sprite_save(Sprite sprite, int subimage, std::string_view path);

bool texture_exists(Texture texture);
int texture_get_width(Texture texture);
int texture_get_height(Texture texture);

int sprite_live_count();
int texture_live_count();

// How rt::Owned<Sprite> frees its sprite.
inline void free_handle(Sprite sprite) {
    sprite_delete(sprite);
}

}  // namespace rt
