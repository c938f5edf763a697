#pragma once
// The one OpenGL 4.5 core context of the process: headless (EGL on Mesa's surfaceless platform, no
// display server) or a window (SDL2). Everything else in kaz/runtime/gpu works the same on both.
//
// Picture orientation: all drawing goes into framebuffers whose GL row 0 is the picture's TOP row,
// so read-backs and PNG files come out top row first; the window back end flips when presenting.
// Normalised device y = -1 is the top of the picture, and depth runs 0 (near) to 1 (far).
//
// Any GPU call made while no context is open first opens a headless one of 1024 by 768, so tests
// and tools can draw without setting anything up. Where none can be opened (no GL or EGL library can
// be loaded, or the driver gives no context) that is reported once, and GPU calls do nothing from then
// on. Vertex buffers, sprites and surfaces get their GL objects when first used on the GPU, so making
// one opens no context: the first two keep their bytes until first drawn, and a surface reads as the
// transparent black it was made with until pixels go into it, it is drawn to or it is drawn.
//
// The platform remembers what it has bound in the context (the program, the framebuffer and
// viewport, the textures and samplers of the units) and binds only what differs. Code that calls
// OpenGL itself must put back any of these it changes before the platform draws again.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <kaz/runtime/gpu/handles.h>

namespace rt {

inline constexpr int kGameWidth = 1024;
inline constexpr int kGameHeight = 768;

// Opens a headless context whose application surface is width by height. True if a context (of
// either kind) is open afterwards; an already open context is kept as it is.
bool gpu_open_headless(int width = kGameWidth, int height = kGameHeight);
// Opens a window with its context. False (and reported) when no display can be had, or when a
// headless context is already open.
bool gpu_open_window(int width, int height, std::string_view title);
// Releases every GPU resource and the context. Handles made before stay invalid forever.
void gpu_close();
bool gpu_is_open();
// Whether GPU calls can work: opens the headless context when none is open, as any GPU call does;
// false when none can be had. For work that must know before it starts that it cannot finish.
bool gpu_available();
bool gpu_is_headless();

// The window's SDL_Window* (nullptr when headless), for the game layer's event handling.
void* gpu_native_window();

// The back buffer every frame is drawn into, window-sized, with a depth buffer.
Surface gpu_application_surface();

// Starts a frame: the application surface becomes the base target (the target stack is emptied),
// the viewport covers it, and it is cleared to the colour (alpha 1) with depth 1.
void gpu_begin_frame(int clear_colour = 0);
// The GUI pass: world and view become identity and the projection maps window pixels (y down from
// the top-left) until gpu_end_gui restores the matrices.
void gpu_begin_gui();
void gpu_end_gui();
// Ends a frame: the window shows the application surface (headless: nothing more happens).
void gpu_end_frame();

// The application surface as RGBA8 bytes, top row first.
std::vector<std::uint8_t> gpu_read_frame_rgba();
// What the window shows (the application surface as presented), top row first; empty when headless.
std::vector<std::uint8_t> gpu_read_window_rgba();
// Writes the application surface to a PNG file with alpha, replacing it whole or leaving it as it was;
// false (and reported) on failure.
bool gpu_save_frame_png(std::string_view path);

// The size of the game window's client area (the application surface when headless).
int window_get_width();
int window_get_height();

}  // namespace rt
