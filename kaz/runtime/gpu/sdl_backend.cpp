/*
 * Opens a window with an OpenGL 4.5 core context through SDL and hands both to a Backend, which
 * from then on owns them, shows frames by swapping the window's buffers and takes everything down
 * when destroyed. Once SDL's video is started, each failure undoes the steps before it, fills
 * error and returns nullptr.
 */
#include <SDL.h>

#include <string>

#include <kaz/runtime/gpu/backend.h>

namespace rt::gpu_detail {
namespace {

class SdlBackend final : public Backend {
  public:
    SdlBackend(SDL_Window* window, SDL_GLContext context) : window_(window), context_(context) {}
    // The context goes before the window it was made for, and the video subsystem last. SDL counts
    // subsystem starts, so this quit pairs with the one start in open_sdl_backend.
    ~SdlBackend() override {
        SDL_GL_DeleteContext(context_);
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    bool headless() const override { return false; }
    void present() override { SDL_GL_SwapWindow(window_); }
    void* native_window() override { return window_; }

  private:
    SDL_Window* window_;
    SDL_GLContext context_;
};

}  // namespace

std::unique_ptr<Backend> open_sdl_backend(int width, int height, std::string_view title, std::string& error) {
    // SDL loads its own GL library, but the platform's calls go through libepoxy.
    if (!gl_library_loadable(error)) return nullptr;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL video: ") + SDL_GetError();
        return nullptr;
    }
    // Without a display SDL falls back to drivers that show nothing: a window there would run unseen.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (driver == "offscreen" || driver == "dummy") {
        error =
            "no display to show it on (SDL has only its \"" + driver + "\" video driver; is DISPLAY set?)";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // Set before the window is made, because SDL chooses the window's pixel format and the later
    // context from these attributes.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 5);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // SDL wants a null-terminated string, which a string_view does not promise.
    const std::string name(title);
    SDL_Window* window = SDL_CreateWindow(name.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                          height, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (window == nullptr) {
        error = std::string("SDL window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
        error = std::string("SDL OpenGL 4.5 core context: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GL_SetSwapInterval(0);  // the frame loop keeps its own pace
    return std::make_unique<SdlBackend>(window, context);
}

}  // namespace rt::gpu_detail
