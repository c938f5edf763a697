/*
 * Manages off-screen surfaces and the stack of render targets. A surface starts as a record with a
 * size and a texture handle; realize gives it GL objects on first use, and until then reads answer
 * with zeros. Drawing goes to the top of the stack, or to the application surface when the stack
 * is empty. Each stack entry keeps the view and projection that were in force before it was
 * pushed, so leaving a target restores them. Code that changes the stack or replaces a surface's
 * GL objects calls bind_current_target afterwards, to keep GL in step.
 */
#include <kaz/runtime/gpu/surface.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <kaz/runtime/gpu/camera.h>
#include <kaz/runtime/gpu/internal.h>
#include <kaz/runtime/gpu/registry.h>
#include <kaz/runtime/matrices.h>
#include <kaz/runtime/report.h>

namespace rt {
namespace {

// None until the surface is first used on the GPU (realize).
struct SurfaceObjects {
    gpu_detail::GlTexture colour;
    gpu_detail::GlRenderbuffer depth;
    gpu_detail::GlFramebuffer framebuffer;
};

struct SurfaceRecord {
    SurfaceObjects gl;
    int width = 0;
    int height = 0;
    Texture texture;
    bool application = false;
};

// The matrices belong to whatever was the target before this entry, not to the surface named in
// it.
struct TargetEntry {
    Surface surface;
    Matrix saved_view;
    Matrix saved_projection;
};

// Its records own their GL objects.
auto& g_surfaces = gpu_detail::process_lifetime<gpu_detail::Registry<SurfaceRecord>>();
std::vector<TargetEntry> g_stack;
Surface g_application;
int g_application_count = 0;

// Needs an open context and sides already passed through clamp_side.
SurfaceObjects make_gl_objects(int width, int height) {
    SurfaceObjects gl;
    gl.colour = gpu_detail::create_rgba_texture(width, height, nullptr);
    GLuint name = 0;
    glCreateRenderbuffers(1, &name);
    gl.depth = gpu_detail::GlRenderbuffer(name);
    glNamedRenderbufferStorage(gl.depth.get(), GL_DEPTH24_STENCIL8, width, height);
    glCreateFramebuffers(1, &name);
    gl.framebuffer = gpu_detail::GlFramebuffer(name);
    glNamedFramebufferTexture(gl.framebuffer.get(), GL_COLOR_ATTACHMENT0, gl.colour.get(), 0);
    glNamedFramebufferRenderbuffer(gl.framebuffer.get(), GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                   gl.depth.get());
    const float transparent[4] = {0, 0, 0, 0};
    // Gives the new objects the same transparent black that read_surface_rgba reports for a
    // surface without GL objects, so realizing a surface doesn't change what it appears to hold.
    // Depth is cleared with it.
    gpu_detail::clear_framebuffer(gl.framebuffer.get(), transparent, true);
    return gl;
}

// Null when the stack is empty and there is no application surface, so callers have to check.
SurfaceRecord* current_record() {
    SurfaceRecord* r =
        g_stack.empty() ? g_surfaces.get(g_application.id) : g_surfaces.get(g_stack.back().surface.id);
    return r;
}

// Sides beyond what GL can hold are refused by it, and would leave a surface without pixels. Every
// OpenGL 4.5 GPU holds 16384, so only a larger side needs the context to tell.
int clamp_side(int side) {
    // A side of 0 or less becomes 1, and 16384 passes without touching GL. A side of 20000 asks
    // the GPU: it stays 20000 if the limit is 32768, and is reported and cut to 16384 if that is
    // the limit.
    constexpr int kHeldByEveryGpu = 16384;
    if (side <= kHeldByEveryGpu) return std::max(side, 1);
    static int gpu_max_side = 0;
    if (gpu_max_side == 0 && gpu_detail::ensure_context()) {
        GLint m = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &m);
        gpu_max_side = m > 0 ? static_cast<int>(m) : 4096;
    }
    // Without a context the limit stays unknown: 16384 is used for this call, and the next large
    // side asks again.
    const int max_side = gpu_max_side > 0 ? gpu_max_side : kHeldByEveryGpu;
    if (side > max_side)
        report_error("Surface side " + std::to_string(side) + " is too large; using " +
                     std::to_string(max_side));
    return std::min(side, max_side);
}

// A surface holds transparent black until something goes into it, so it is made without GL, and
// gets its GL objects when first used on the GPU: drawn to, drawn with, or given pixels. False when no
// context can be had.
bool realize(SurfaceRecord& r) {
    if (r.gl.framebuffer) return true;
    if (!gpu_detail::ensure_context()) return false;
    if (r.gl.framebuffer) return true;  // opening the context binds the target, which may be this one
    r.gl = make_gl_objects(r.width, r.height);
    // The texture handle was given out when the surface was made; this ties the real GL texture to
    // it, so handles fetched earlier stay valid.
    gpu_detail::update_texture(r.texture, r.gl.colour.get(), r.width, r.height);
    return true;
}

Surface add_surface(int w, int h, bool application) {
    SurfaceRecord record;
    record.width = clamp_side(w);
    record.height = clamp_side(h);
    record.application = application;
    // The record goes into the registry first, because registering the texture needs the finished
    // surface handle. It is then looked up again, since the local record has been moved from.
    const Surface surface(g_surfaces.add(std::move(record)));
    SurfaceRecord& added = *g_surfaces.get(surface.id);
    added.texture = gpu_detail::register_surface_texture(surface, added.width, added.height);
    if (application) ++g_application_count;
    return surface;
}

}  // namespace

namespace gpu_detail {

void bind_current_target() {
    SurfaceRecord* r = current_record();
    // With no target, or no context to realize it in, the present binding is left alone.
    if (r == nullptr || !realize(*r)) return;
    bind_framebuffer(r->gl.framebuffer.get(), r->width, r->height);
}

int current_target_width() {
    const SurfaceRecord* r = current_record();
    return r ? r->width : 0;
}
int current_target_height() {
    const SurfaceRecord* r = current_record();
    return r ? r->height : 0;
}

// Drops the entries without putting their saved matrices back.
void clear_target_stack() {
    g_stack.clear();
}

void free_all_surfaces() {
    g_stack.clear();
    // The texture handles are kept in the records, so they are unregistered before the records are
    // cleared.
    g_surfaces.for_each([](int, SurfaceRecord& s) { gpu_detail::unregister_texture(s.texture); });
    g_surfaces.clear();
    g_application = Surface{};
    g_application_count = 0;
}

Surface create_application_surface(int w, int h) {
    // Set before realize, because opening a context binds the current target, and with an empty
    // stack that is found through g_application.
    g_application = add_surface(w, h, true);
    realize(*g_surfaces.get(g_application.id));
    return g_application;
}

bool realize_surface(Surface surface) {
    SurfaceRecord* r = g_surfaces.get(surface.id);
    return r != nullptr && realize(*r);
}

// Gives 0 for an unknown surface or when no context can be had. In GL 0 also names the default
// framebuffer, so callers must not take it for a surface.
GLuint surface_framebuffer(Surface surface) {
    SurfaceRecord* r = g_surfaces.get(surface.id);
    return r && realize(*r) ? r->gl.framebuffer.get() : 0;
}

void read_surface_rgba(Surface surface, std::span<std::uint8_t> out) {
    const SurfaceRecord* r = g_surfaces.get(surface.id);
    if (r == nullptr) return;
    const std::size_t size = static_cast<std::size_t>(r->width) * r->height * 4;
    // A span that is too small is left untouched: a 4 by 3 surface needs 48 bytes. A larger one is
    // filled only up to that size.
    if (out.size() < size) return;
    if (!r->gl.framebuffer) {  // nothing went into it: what it was made with
        std::fill_n(out.begin(), size, std::uint8_t{0});
        return;
    }
    // Rows must follow each other without gaps; an alignment of 8 would pad a 3 pixel row from 12
    // to 16 bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTextureImage(r->gl.colour.get(), 0, GL_RGBA, GL_UNSIGNED_BYTE, static_cast<GLsizei>(size),
                      out.data());
}

}  // namespace gpu_detail

Surface surface_create(int w, int h) {
    return add_surface(w, h, false);
}

void surface_free(Surface surface) {
    SurfaceRecord* r = g_surfaces.get(surface.id);
    // The application surface can't be freed here; free_all_surfaces removes it with the rest.
    if (r == nullptr || r->application) return;
    // Take it off the stack; the entry above inherits the matrices saved when it was pushed.
    for (std::size_t i = g_stack.size(); i-- > 0;) {
        if (g_stack[i].surface != surface) continue;
        if (i + 1 < g_stack.size()) {
            g_stack[i + 1].saved_view = g_stack[i].saved_view;
            g_stack[i + 1].saved_projection = g_stack[i].saved_projection;
        } else {
            matrix_set(matrix_view, g_stack[i].saved_view);
            matrix_set(matrix_projection, g_stack[i].saved_projection);
        }
        g_stack.erase(g_stack.begin() + static_cast<std::ptrdiff_t>(i));
    }
    gpu_detail::unregister_texture(r->texture);
    g_surfaces.remove(surface.id);
    // The freed framebuffer may have been the bound one, so whatever is now the target is bound
    // again.
    gpu_detail::bind_current_target();
}

// The contents are lost: a surface that was on the GPU gets new cleared objects, and one that
// wasn't stays without them. The surface and texture handles remain the same, and the application
// surface may be resized too.
void surface_resize(Surface surface, int w, int h) {
    SurfaceRecord* r = g_surfaces.get(surface.id);
    if (r == nullptr) return;
    const bool on_gpu = static_cast<bool>(r->gl.framebuffer);
    r->gl = SurfaceObjects{};  // the old objects go first: both sizes are never held at once
    r->width = clamp_side(w);
    r->height = clamp_side(h);
    if (on_gpu) r->gl = make_gl_objects(r->width, r->height);
    gpu_detail::update_texture(r->texture, r->gl.colour.get(), r->width, r->height);
    // Only the surface on top of the stack has its projection in use now. The view is kept, unlike
    // in surface_set_target.
    if (!g_stack.empty() && g_stack.back().surface == surface)
        matrix_set(matrix_projection, matrix_build_projection_pixels(r->width, r->height));
    gpu_detail::bind_current_target();
}

// False for the application surface, although the size and texture getters accept it.
bool surface_exists(Surface surface) {
    const SurfaceRecord* r = g_surfaces.get(surface.id);
    return r != nullptr && !r->application;
}
int surface_get_width(Surface surface) {
    const SurfaceRecord* r = g_surfaces.get(surface.id);
    return r ? r->width : 0;
}
int surface_get_height(Surface surface) {
    const SurfaceRecord* r = g_surfaces.get(surface.id);
    return r ? r->height : 0;
}
Texture surface_get_texture(Surface surface) {
    const SurfaceRecord* r = g_surfaces.get(surface.id);
    return r ? r->texture : Texture{};
}

bool surface_set_target(Surface surface) {
    const SurfaceRecord* r = g_surfaces.get(surface.id);
    if (r == nullptr) return false;
    // The matrices are saved before the next two lines overwrite them. Pushing a surface that is
    // already on the stack is allowed and adds another entry, to be reset separately.
    g_stack.push_back({surface, matrix_get(matrix_view), matrix_get(matrix_projection)});
    matrix_set(matrix_view, matrix_build_identity());
    matrix_set(matrix_projection, matrix_build_projection_pixels(r->width, r->height));
    gpu_detail::bind_current_target();
    return true;
}

bool surface_reset_target() {
    if (g_stack.empty()) return false;
    // Both matrices are read from the top entry, so the pop has to come after them.
    matrix_set(matrix_view, g_stack.back().saved_view);
    matrix_set(matrix_projection, g_stack.back().saved_projection);
    g_stack.pop_back();
    gpu_detail::bind_current_target();
    return true;
}

Surface surface_get_target() {
    return g_stack.empty() ? g_application : g_stack.back().surface;
}
int surface_target_depth() {
    return static_cast<int>(g_stack.size());
}

// Overwrites the whole surface from the buffer, starting at a byte offset; the two unnamed ints
// are ignored. Bytes the buffer can't supply become 0: for a 2 by 2 surface (16 bytes), a 10 byte
// buffer and offset 4, 6 bytes are copied and 10 are zero. An offset that is negative or past the
// end clears the surface.
void buffer_set_surface(Buffer buffer, Surface surface, int, int offset, int) {
    SurfaceRecord* r = g_surfaces.get(surface.id);
    const auto bytes = buffer_read_bytes(buffer);
    if (r == nullptr || !buffer_exists(buffer) || !realize(*r)) return;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(r->width) * r->height * 4, 0);
    if (offset >= 0 && static_cast<std::size_t>(offset) < bytes.size()) {
        const std::size_t n = std::min(pixels.size(), bytes.size() - static_cast<std::size_t>(offset));
        std::memcpy(pixels.data(), bytes.data() + offset, n);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTextureSubImage2D(r->gl.colour.get(), 0, 0, 0, r->width, r->height, GL_RGBA, GL_UNSIGNED_BYTE,
                        pixels.data());
}

void buffer_get_surface(Buffer buffer, Surface surface, int, int offset, int) {
    const SurfaceRecord* r = g_surfaces.get(surface.id);
    auto bytes = buffer_bytes(buffer);
    if (r == nullptr || offset < 0 || static_cast<std::size_t>(offset) >= bytes.size()) return;
    // A full-size copy is needed in between, because read_surface_rgba refuses a shorter span. The
    // buffer then takes what fits after the offset and is not enlarged.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(r->width) * r->height * 4);
    gpu_detail::read_surface_rgba(surface, pixels);
    const std::size_t n = std::min(pixels.size(), bytes.size() - static_cast<std::size_t>(offset));
    std::memcpy(bytes.data() + offset, pixels.data(), n);
}

// An unknown surface gives an empty vector.
std::vector<std::uint8_t> surface_get_rgba(Surface surface) {
    const SurfaceRecord* r = g_surfaces.get(surface.id);
    if (r == nullptr) return {};
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(r->width) * r->height * 4);
    gpu_detail::read_surface_rgba(surface, pixels);
    return pixels;
}

std::array<std::uint8_t, 4> surface_get_pixel(Surface surface, int x, int y) {
    const SurfaceRecord* r = g_surfaces.get(surface.id);
    // Outside the surface the answer is the same as for a transparent black pixel, so a caller
    // can't tell the two apart.
    if (r == nullptr || x < 0 || y < 0 || x >= r->width || y >= r->height) return {0, 0, 0, 0};
    std::array<std::uint8_t, 4> p{};
    if (!r->gl.framebuffer) return p;  // nothing went into it
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTextureSubImage(r->gl.colour.get(), 0, x, y, 0, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, 4, p.data());
    return p;
}

int surface_getpixel(Surface surface, int x, int y) {
    const auto p = surface_get_pixel(surface, x, y);
    // Red goes in the lowest byte and alpha is dropped: red 255, green 128, blue 0 gives 255 + 128
    // * 256 = 33023.
    return p[0] | (p[1] << 8) | (p[2] << 16);
}

// The application surface is in the registry too, so it is subtracted to count only surfaces made
// by surface_create.
int surface_live_count() {
    return g_surfaces.live() - g_application_count;
}

}  // namespace rt
