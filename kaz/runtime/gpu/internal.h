#pragma once
// What the parts of the GPU platform share with each other and nobody else.
#include <epoxy/gl.h>

#include <cstdint>
#include <span>

#include <kaz/runtime/gpu/gl_name.h>
#include <kaz/runtime/gpu/handles.h>
#include <kaz/runtime/gpu/vertex.h>

namespace rt::gpu_detail {

// Fixed attribute locations, bound by name before every link.
enum AttributeLocation : GLuint {
    kAttrPosition = 0,
    kAttrNormal = 1,
    kAttrTexcoord = 2,
    kAttrColour = 3,
    kAttrColour2 = 4,
    kAttrColour3 = 5,
    kAttrCount = 6,
};

// Opens the headless context when none is open. False when no context can be had (reported once).
bool ensure_context();

// An alpha clamped to 0..1; NaN counts as 0.
inline double clamp_alpha(double alpha) {
    return alpha > 0 ? (alpha > 1 ? 1 : alpha) : 0;
}
// An alpha as the byte of a colour, rounded.
inline std::uint8_t alpha_byte(double alpha) {
    return static_cast<std::uint8_t>(clamp_alpha(alpha) * 255.0 + 0.5);
}

// --- bindings (bindings.cpp) ---
// Binds through the platform's record of what GL has bound, making no call when it is bound already.
// Every program, texture unit, sampler unit and framebuffer binding goes through these, and every
// deletion of such an object too (GL unbinds a deleted object and may give its name out again).
void use_program(GLuint program);
void bind_texture_unit(GLuint unit, GLuint texture);
void bind_sampler_unit(GLuint unit, GLuint sampler);
// Binds the framebuffer for drawing and reading, and sets the viewport to width by height.
void bind_framebuffer(GLuint framebuffer, int width, int height);
void bind_read_framebuffer(GLuint framebuffer);
void delete_program(GLuint program);
void delete_texture(GLuint texture);          // 0 is ignored
void delete_sampler(GLuint sampler);          // 0 is ignored
void delete_framebuffer(GLuint framebuffer);  // 0 is ignored
// The next binding of each kind is made whatever it is: for a new context, a reset, or after GL
// state was changed by code outside the platform.
void forget_bindings();

// --- owners of GL objects (gl_name.h) ---
// No binding of these is remembered (a draw binds its vertex array every time): deleted directly.
inline void delete_shader_stage(GLuint stage) {
    glDeleteShader(stage);
}
inline void delete_renderbuffer(GLuint renderbuffer) {
    glDeleteRenderbuffers(1, &renderbuffer);
}
inline void delete_vertex_array(GLuint vertex_array) {
    glDeleteVertexArrays(1, &vertex_array);
}
inline void delete_buffer(GLuint buffer) {
    glDeleteBuffers(1, &buffer);
}
using GlProgram = GlName<delete_program>;
using GlShaderStage = GlName<delete_shader_stage>;
using GlTexture = GlName<delete_texture>;
using GlSampler = GlName<delete_sampler>;
using GlFramebuffer = GlName<delete_framebuffer>;
using GlRenderbuffer = GlName<delete_renderbuffer>;
using GlVertexArray = GlName<delete_vertex_array>;
using GlBuffer = GlName<delete_buffer>;

// --- targets (surface.cpp) ---
// Binds the current target's framebuffer and sets the viewport to it.
void bind_current_target();
int current_target_width();
int current_target_height();
// Called by gpu_close and gpu_begin_frame: the stack is emptied (matrices are not restored).
void clear_target_stack();
void free_all_surfaces();
// The application surface's framebuffer lives in the surface registry like any other.
Surface create_application_surface(int w, int h);
void read_surface_rgba(Surface surface, std::span<std::uint8_t> out);
// Gives a surface its GL objects if it has none yet (surfaces are made without them); false for an
// invalid surface, or when no context can be had.
bool realize_surface(Surface surface);
// The framebuffer object of a surface, made if need be (0 for an invalid one, or with no context).
GLuint surface_framebuffer(Surface surface);

// --- textures (texture.cpp) ---
// A new w by h RGBA8 texture holding the pixels (top row first), or undefined ones for nullptr.
GlTexture create_rgba_texture(int w, int h, const std::uint8_t* rgba);
// A texture record owned by an internal user (font atlas), GL name given.
Texture register_texture(GLuint name, int w, int h, bool internal);
// A surface's texture record: its GL name comes from update_texture, once the surface has its objects.
Texture register_surface_texture(Surface surface, int w, int h);
void update_texture(Texture texture, GLuint name, int w, int h);
void unregister_texture(Texture texture);
// The GL name to sample for a texture (uploading a sprite's pixels if needed); the white texture for
// no or a dead texture.
GLuint texture_gl_name(Texture texture);
void free_all_sprites();
// Drops the cached white texture and other per-context objects of texture.cpp.
void free_texture_objects();

// --- state (state.cpp) ---
// Applies the render state to GL (called at context start and after clears).
void apply_render_state();
// Back to the default render state (state.h).
void reset_render_state();
// Clears a framebuffer's colour (and depth, to 1) whatever the write masks are.
void clear_framebuffer(GLuint framebuffer, const float rgba[4], bool depth);
// Binds the sampler object for the current filter/repeat to units 0..count-1.
void bind_samplers(int unit_count);
void create_state_objects();
void destroy_state_objects();

// --- shaders (shader.cpp) ---
// Uses the current program (or the default one), uploads gm_Matrices, binds the base texture to
// unit 0 and the program's stage textures to theirs. False when nothing can be drawn.
bool prepare_program(Texture base_texture);
void create_default_shader();
void free_all_shaders();

// --- vertices (vertex.cpp) ---
// Draws raw interleaved vertices of a format with the current program and state.
void draw_vertices(std::span<const std::uint8_t> bytes, int vertex_count, VertexFormat format,
                   Primitive primitive, Texture texture);
// The format of 2-D vertices: position 3d, colour, texcoord (24 bytes).
VertexFormat vertex_format_2d();
void free_all_vertex_buffers();

// --- text (text.cpp) ---
void free_font();

// --- draw (draw.cpp) ---
void reset_draw_state();

// --- camera (camera.cpp) ---
void reset_views();
void free_all_cameras();

}  // namespace rt::gpu_detail
