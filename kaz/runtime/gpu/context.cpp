/*
 * Owns the process's single OpenGL context and takes it from opening through frames to closing.
 * Both ways of opening end in start_context, which sets the fixed GL state and makes the
 * application surface; a non-null backend in g_context is what marks the context as open. A frame
 * runs from gpu_begin_frame, through an optional GUI pass, to gpu_end_frame, which copies the
 * application surface to the window if there is one. Functions that need GL either open a headless
 * context through ensure_context or return early when there is no backend.
 */
#include <kaz/runtime/gpu/context.h>

#include <algorithm>
#include <memory>
#include <string>

#include <kaz/runtime/gpu/backend.h>
#include <kaz/runtime/gpu/camera.h>
#include <kaz/runtime/gpu/draw.h>
#include <kaz/runtime/gpu/internal.h>
#include <kaz/runtime/gpu/png.h>
#include <kaz/runtime/gpu/shader.h>
#include <kaz/runtime/gpu/surface.h>
#include <kaz/runtime/matrices.h>
#include <kaz/runtime/report.h>

namespace rt {
namespace {

// The width and height are those the application surface was made with. Before opening and after
// gpu_close they are the defaults, so window_get_width then gives 1024. gui_saved holds the world,
// view and projection matrices in that order, and has meaning only while in_gui is true.
struct Context {
    std::unique_ptr<gpu_detail::Backend> backend;
    Surface application;
    int width = kGameWidth;
    int height = kGameHeight;
    bool in_gui = false;
    Matrix gui_saved[3]{};
};

// Never destroyed: tearing the context down while the process exits would race the GL driver's own
// clean-up. gpu_close releases it in order.
Context& g_context = *new Context;
bool g_open_failed = false;  // report a missing GPU once, not on every call

// The back end's context must already be current on this thread, because GL calls follow at once.
void start_context(std::unique_ptr<gpu_detail::Backend> backend, int width, int height) {
    // Stored before the rest of the set-up, so that an ensure_context call made during it finds
    // the context open and does not try to open another.
    g_context.backend = std::move(backend);
    // Bindings remembered from an earlier context do not hold in a new one; keeping them could
    // make a needed bind be skipped.
    gpu_detail::forget_bindings();
    g_context.width = width;
    g_context.height = height;
    // Depth 0..1 as the projection builders make it; rows stay as GL numbers them (row 0 = top of
    // the picture, since every target is a framebuffer object read and written top row first).
    glClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
    // GL's default, GL_LESS, rejects equal depths. With this setting and the depth test on, 2-D
    // shapes, whose vertices are all at z = 0, can cover those drawn before them under the same
    // matrices.
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CCW);
    // Attributes a vertex format lacks read these constant values.
    glVertexAttrib4f(gpu_detail::kAttrColour, 1.0f, 1.0f, 1.0f, 1.0f);
    gpu_detail::create_state_objects();
    gpu_detail::create_default_shader();
    g_context.application = gpu_detail::create_application_surface(width, height);
    gpu_detail::apply_render_state();
    gpu_detail::bind_current_target();
}

}  // namespace

namespace gpu_detail {

bool ensure_context() {
    if (g_context.backend) return true;
    // After a failed headless attempt, implicit opening is not tried again. A direct call to
    // gpu_open_headless does try again, and clears the flag if it succeeds.
    if (g_open_failed) return false;
    return gpu_open_headless(kGameWidth, kGameHeight);
}

}  // namespace gpu_detail

bool gpu_open_headless(int width, int height) {
    if (g_context.backend) return true;
    std::string error;
    auto backend = gpu_detail::open_egl_backend(error);
    if (!backend) {
        if (!g_open_failed) report_error("Could not open a headless OpenGL 4.5 context: " + error);
        g_open_failed = true;
        return false;
    }
    g_open_failed = false;
    start_context(std::move(backend), width < 1 ? 1 : width, height < 1 ? 1 : height);
    return true;
}

bool gpu_open_window(int width, int height, std::string_view title) {
    if (g_context.backend) {
        // An open window is kept as it is: the new size and title are ignored and the result is
        // true.
        if (g_context.backend->headless()) {
            report_error("Cannot open a window: a headless OpenGL context is already open");
            return false;
        }
        return true;
    }
    std::string error;
    auto backend = gpu_detail::open_sdl_backend(width, height, title, error);
    if (!backend) {
        report_error("Could not open a window: " + error);
        return false;
    }
    start_context(std::move(backend), width, height);
    return true;
}

// Frees the GL objects while the back end still exists, since deleting them needs the current
// context. Does nothing when no context is open.
void gpu_close() {
    if (!g_context.backend) return;
    gpu_detail::clear_target_stack();
    gpu_detail::free_font();
    gpu_detail::free_all_vertex_buffers();
    gpu_detail::free_all_shaders();
    gpu_detail::free_all_sprites();
    gpu_detail::free_all_surfaces();
    gpu_detail::free_texture_objects();
    gpu_detail::free_all_cameras();
    gpu_detail::destroy_state_objects();
    gpu_detail::reset_views();
    gpu_detail::forget_bindings();
    // Must come last: replacing the record destroys the back end and with it the GL context. It
    // also puts the size back to the defaults and ends any GUI pass.
    g_context = Context{};
}

bool gpu_is_open() {
    return g_context.backend != nullptr;
}
bool gpu_available() {
    return gpu_detail::ensure_context();
}
bool gpu_is_headless() {
    return g_context.backend && g_context.backend->headless();
}
void* gpu_native_window() {
    return g_context.backend ? g_context.backend->native_window() : nullptr;
}

Surface gpu_application_surface() {
    if (!gpu_detail::ensure_context()) return Surface{};
    return g_context.application;
}

void gpu_begin_frame(int clear_colour) {
    if (!gpu_detail::ensure_context()) return;
    // Emptied before binding, so that a target left set by the previous frame does not receive the
    // clear in place of the application surface.
    gpu_detail::clear_target_stack();
    gpu_detail::bind_current_target();
    draw_clear(clear_colour);
}

void gpu_begin_gui() {
    // A second begin without an end is ignored; otherwise it would save the GUI matrices over the
    // ones to be restored.
    if (!gpu_detail::ensure_context() || g_context.in_gui) return;
    g_context.in_gui = true;
    g_context.gui_saved[0] = matrix_get(matrix_world);
    g_context.gui_saved[1] = matrix_get(matrix_view);
    g_context.gui_saved[2] = matrix_get(matrix_projection);
    const Matrix identity = matrix_build_identity();
    matrix_set(matrix_world, identity);
    matrix_set(matrix_view, identity);
    matrix_set(matrix_projection, matrix_build_projection_pixels(g_context.width, g_context.height));
}

void gpu_end_gui() {
    if (!g_context.in_gui) return;
    g_context.in_gui = false;
    matrix_set(matrix_world, g_context.gui_saved[0]);
    matrix_set(matrix_view, g_context.gui_saved[1]);
    matrix_set(matrix_projection, g_context.gui_saved[2]);
}

namespace {
// The application surface holds the picture top row first; the window's row 0 is its bottom.
void blit_to_window() {
    const int w = g_context.width, h = g_context.height;
    // The destination's y runs from h down to 0, which flips the picture: with h = 768, source row
    // 0 lands in window row 767, the top one. Framebuffer 0 is the window's own.
    glBlitNamedFramebuffer(gpu_detail::surface_framebuffer(g_context.application), 0, 0, 0, w, h, 0, h, w, 0,
                           GL_COLOR_BUFFER_BIT, GL_NEAREST);
}
}  // namespace

void gpu_end_frame() {
    if (!g_context.backend || g_context.backend->headless()) return;
    blit_to_window();
    g_context.backend->present();
    gpu_detail::bind_current_target();
}

std::vector<std::uint8_t> gpu_read_window_rgba() {
    if (!g_context.backend || g_context.backend->headless()) return {};
    const int w = g_context.width, h = g_context.height;
    // The back buffer's contents are undefined after a swap, so the picture is copied there again
    // before it is read.
    blit_to_window();
    std::vector<std::uint8_t> bottom_first(static_cast<std::size_t>(w) * h * 4);
    // glReadBuffer and glReadPixels work on the bound read framebuffer, so the window's must be
    // bound before them. bind_current_target puts the drawing target back afterwards.
    gpu_detail::bind_read_framebuffer(0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bottom_first.data());
    std::vector<std::uint8_t> rows(bottom_first.size());
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    // Reverses the row order: output row 0 comes from row h - 1 of what GL returned.
    for (int y = 0; y < h; ++y)
        std::copy_n(bottom_first.data() + static_cast<std::size_t>(h - 1 - y) * row, row,
                    rows.data() + y * row);
    gpu_detail::bind_current_target();
    return rows;
}

std::vector<std::uint8_t> gpu_read_frame_rgba() {
    if (!gpu_detail::ensure_context()) return {};
    return surface_get_rgba(g_context.application);
}

bool gpu_save_frame_png(std::string_view path) {
    // Checked here as well as in gpu_read_frame_rgba, so that an empty pixel list from a missing
    // context does not reach png_write.
    if (!gpu_detail::ensure_context()) return false;
    const auto pixels = gpu_read_frame_rgba();
    if (const WriteResult written = png_write(path, g_context.width, g_context.height, pixels); !written) {
        report_error("Could not write the frame to " + std::string(path) + ": " + written.error);
        return false;
    }
    return true;
}

int window_get_width() {
    return g_context.width;
}
int window_get_height() {
    return g_context.height;
}

}  // namespace rt
