/*
 * Opens an OpenGL 4.5 core context through EGL without a window or surface, and wraps it in a
 * Backend that closes it again. open_egl_backend goes from the library check through display, API
 * and context to making the context current; a step that fails releases what the earlier ones set
 * up, leaves a reason in error and returns nullptr. On success the context is current on the
 * calling thread and the EglBackend owns it together with the initialised display.
 */
#include <epoxy/egl.h>

#include <kaz/runtime/gpu/backend.h>

namespace rt::gpu_detail {
namespace {

class EglBackend final : public Backend {
  public:
    EglBackend(EGLDisplay display, EGLContext context) : display_(display), context_(context) {}
    ~EglBackend() override {
        // Released first, because EGL puts off destroying a context for as long as it is current
        // on a thread.
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display_, context_);
        eglTerminate(display_);
    }
    bool headless() const override { return true; }
    void present() override {}
    void* native_window() override { return nullptr; }

  private:
    EGLDisplay display_;
    EGLContext context_;
};

}  // namespace

std::unique_ptr<Backend> open_egl_backend(std::string& error) {
    // Has to come before the first EGL call, since libepoxy loads the library at that call and
    // aborts if it cannot.
    if (!egl_loadable(error)) return nullptr;
    // Mesa's surfaceless platform needs no display server; all drawing goes to framebuffer objects.
    EGLDisplay display =
        eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) {
        error = "no EGL surfaceless display";
        return nullptr;
    }
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor)) {
        error = "eglInitialize failed";
        return nullptr;
    }
    // Selects the API that eglCreateContext makes a context for; EGL's default is OpenGL ES.
    if (!eglBindAPI(EGL_OPENGL_API)) {
        eglTerminate(display);
        error = "EGL has no OpenGL API";
        return nullptr;
    }
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                 4,
                                 EGL_CONTEXT_MINOR_VERSION,
                                 5,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                 EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                 EGL_NONE};
    // No config is given, as one describes the surfaces a context draws to and this context has
    // none.
    EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT) {
        eglTerminate(display);
        error = "no OpenGL 4.5 core context through EGL";
        return nullptr;
    }
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        eglDestroyContext(display, context);
        eglTerminate(display);
        error = "eglMakeCurrent without a surface failed";
        return nullptr;
    }
    return std::make_unique<EglBackend>(display, context);
}

}  // namespace rt::gpu_detail
