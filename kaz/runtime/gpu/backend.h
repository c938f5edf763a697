#pragma once
// The two ways to get an OpenGL 4.5 core context: EGL surfaceless (headless) and an SDL2 window.
#include <memory>
#include <string>
#include <string_view>

namespace rt::gpu_detail {

class Backend {
  public:
    virtual ~Backend() = default;
    virtual bool headless() const = 0;
    // Shows the default framebuffer (the window); nothing when headless.
    virtual void present() = 0;
    virtual void* native_window() = 0;
};

// Whether the libraries the platform calls through libepoxy can be loaded (the reason in error when
// not): libepoxy aborts when they cannot, so each back end asks before its first call. The EGL one
// asks for the OpenGL library too, and for the extensions of a headless display.
bool gl_library_loadable(std::string& error);
bool egl_loadable(std::string& error);

// Null (with the reason in error) when the context cannot be made current.
std::unique_ptr<Backend> open_egl_backend(std::string& error);
std::unique_ptr<Backend> open_sdl_backend(int width, int height, std::string_view title, std::string& error);

}  // namespace rt::gpu_detail
