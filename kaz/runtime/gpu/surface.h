#pragma once
// Surfaces: RGBA8 render targets with a depth buffer, usable as textures. Row 0 is the top row.
//
// surface_set_target pushes the surface onto the target stack and, while it is the target, drawing
// is in its pixels: the view matrix becomes identity and the projection maps (0, 0) to its top-left
// pixel corner and (w, h) to its bottom-right (the world matrix is kept). surface_reset_target pops
// it and restores the matrices and target of before. With the stack empty, drawing goes to the
// application surface.
#include <array>
#include <cstdint>
#include <vector>

#include <kaz/runtime/buffer.h>
#include <kaz/runtime/gpu/handles.h>

namespace rt {

// A new surface, cleared to transparent black. Sides below 1 are taken as 1; sides above the GPU's
// largest texture are taken as that (and reported). It gets its GL objects when first used on the GPU
// (context.h): a surface of sides up to 16384, which every GPU holds, is made without a context.
Surface surface_create(int w, int h);
// Freeing a surface that is on the target stack takes it off (drawing goes to the one below).
void surface_free(Surface surface);
// A new size; the contents are cleared to transparent black. The handle and its texture stay.
void surface_resize(Surface surface, int w, int h);
bool surface_exists(Surface surface);
int surface_get_width(Surface surface);   // 0 for an invalid surface
int surface_get_height(Surface surface);  // 0 for an invalid surface
Texture surface_get_texture(Surface surface);

// False (nothing changes) for an invalid surface.
bool surface_set_target(Surface surface);
// False when the stack was already empty.
bool surface_reset_target();
// The current target (the application surface when the stack is empty).
Surface surface_get_target();
int surface_target_depth();

// Raw RGBA8 pixels, top row first: the surface gets w * h * 4 bytes of the buffer from offset, or is
// read into the buffer at offset (as far as the buffer goes; it does not grow). Bytes the buffer
// lacks for setting are taken as 0.
// The mode and modulo arguments are accepted for compatibility and ignored.
void buffer_set_surface(Buffer buffer, Surface surface, int mode = 0, int offset = 0, int modulo = 0);
void buffer_get_surface(Buffer buffer, Surface surface, int mode = 0, int offset = 0, int modulo = 0);

// Read-back for tests and tools.
std::vector<std::uint8_t> surface_get_rgba(Surface surface);
std::array<std::uint8_t, 4> surface_get_pixel(Surface surface, int x, int y);  // zeros outside
// surface_getpixel as the runtime gives it: r + 256 g + 65536 b.
int surface_getpixel(Surface surface, int x, int y);

int surface_live_count();

// How rt::Owned<Surface> frees its surface.
inline void free_handle(Surface surface) {
    surface_free(surface);
}

}  // namespace rt
