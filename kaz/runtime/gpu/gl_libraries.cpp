// libepoxy loads the EGL and OpenGL libraries at the first call into them, and when one cannot be
// loaded (none is installed, or there is no address space left to map it), or lacks a function that
// is called, it ends the process with abort(). The back ends ask here first, so that a machine without
// them gets a report and no context instead.
#include <dlfcn.h>
#include <epoxy/egl.h>

#include <string>

#include <kaz/runtime/gpu/backend.h>

namespace rt::gpu_detail {
namespace {

// Loaded as libepoxy loads it, and kept: its own dlopen finds the library there.
void* load(const char* soname, std::string& error) {
    void* handle = ::dlopen(soname, RTLD_LAZY | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = ::dlerror();
        error = std::string(soname) + " cannot be loaded (" + (why ? why : "no reason given") + ")";
    }
    return handle;
}

}  // namespace

bool gl_library_loadable(std::string& error) {
    // libepoxy takes libGL.so.1, or else the GL-only libOpenGL.so.0.
    static std::string gl_error;
    static void* const gl = [] {
        void* handle = load("libGL.so.1", gl_error);
        return handle ? handle : load("libOpenGL.so.0", gl_error);
    }();
    if (gl == nullptr) error = "neither libGL.so.1 nor libOpenGL.so.0 can be loaded; " + gl_error;
    return gl != nullptr;
}

bool egl_loadable(std::string& error) {
    static std::string egl_error;
    static void* const egl = load("libEGL.so.1", egl_error);
    if (egl == nullptr) {
        error = egl_error;
        return false;
    }
    // The headless display comes from extensions (a client's, asked of no display): without the first
    // libepoxy has no function to call for it.
    for (const char* needed : {"EGL_EXT_platform_base", "EGL_MESA_platform_surfaceless"}) {
        if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, needed)) {
            error = std::string("EGL has no ") + needed;
            return false;
        }
    }
    return gl_library_loadable(error);
}

}  // namespace rt::gpu_detail
