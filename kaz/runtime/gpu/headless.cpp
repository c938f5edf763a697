/*
 * Returns the GPU state to its defaults, first opening a headless context when none is open.
 */
#include <kaz/runtime/gpu/headless.h>

#include <kaz/runtime/gpu/context.h>
#include <kaz/runtime/gpu/internal.h>
#include <kaz/runtime/gpu/shader.h>
#include <kaz/runtime/matrices.h>

namespace rt {

bool gpu_headless_for_test(int width, int height) {
    if (!gpu_is_open() && !gpu_open_headless(width, height)) return false;
    gpu_reset_state();
    return true;
}

void gpu_reset_state() {
    gpu_end_gui();
    gpu_detail::clear_target_stack();
    shader_reset();
    gpu_detail::reset_render_state();
    gpu_detail::reset_draw_state();
    gpu_detail::reset_views();
    const Matrix identity = matrix_build_identity();
    matrix_set(matrix_world, identity);
    matrix_set(matrix_view, identity);
    matrix_set(matrix_projection, identity);
    // Comes before the bind below, which would otherwise make no GL call if the record held the
    // same framebuffer as bound already.
    gpu_detail::forget_bindings();
    if (gpu_is_open()) gpu_detail::bind_current_target();
}

}  // namespace rt
