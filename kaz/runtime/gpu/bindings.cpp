// GL keeps one program, one framebuffer and one texture and sampler per unit bound; the platform
// remembers what it bound last so that a draw which needs the same binding makes no call. What is
// remembered is only ever what GL holds: every binding goes through here, and so does every deletion
// of an object that can be bound (GL unbinds a deleted object and may hand its name out again).
#include <array>

#include <kaz/runtime/gpu/internal.h>

namespace rt::gpu_detail {
namespace {

// No name GL hands out: the next binding is made whatever it is.
constexpr GLuint kUnknown = ~GLuint{0};
constexpr std::size_t kCachedUnits = 16;

struct Bindings {
    GLuint program = kUnknown;
    GLuint framebuffer = kUnknown;  // draw and read
    int viewport_width = -1, viewport_height = -1;
    std::array<GLuint, kCachedUnits> textures;
    std::array<GLuint, kCachedUnits> samplers;

    Bindings() {
        textures.fill(kUnknown);
        samplers.fill(kUnknown);
    }
};

Bindings g_bound;

// Units past the cached ones are bound every time.
template <class Bind>
void bind_unit(std::array<GLuint, kCachedUnits>& cache, GLuint unit, GLuint name, Bind bind) {
    if (unit < kCachedUnits) {
        if (cache[unit] == name) return;
        cache[unit] = name;
    }
    bind(unit, name);
}

// GL resets the bindings of a deleted object to 0 in every unit that held it.
void unbound(std::array<GLuint, kCachedUnits>& cache, GLuint name) {
    for (GLuint& bound : cache)
        if (bound == name) bound = 0;
}

}  // namespace

void use_program(GLuint program) {
    if (g_bound.program == program) return;
    g_bound.program = program;
    glUseProgram(program);
}

void bind_texture_unit(GLuint unit, GLuint texture) {
    bind_unit(g_bound.textures, unit, texture, [](GLuint u, GLuint t) { glBindTextureUnit(u, t); });
}

void bind_sampler_unit(GLuint unit, GLuint sampler) {
    bind_unit(g_bound.samplers, unit, sampler, [](GLuint u, GLuint s) { glBindSampler(u, s); });
}

void bind_framebuffer(GLuint framebuffer, int width, int height) {
    if (g_bound.framebuffer != framebuffer) {
        g_bound.framebuffer = framebuffer;
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    }
    if (g_bound.viewport_width != width || g_bound.viewport_height != height) {
        g_bound.viewport_width = width;
        g_bound.viewport_height = height;
        glViewport(0, 0, width, height);
    }
}

void bind_read_framebuffer(GLuint framebuffer) {
    g_bound.framebuffer = kUnknown;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
}

void delete_program(GLuint program) {
    // A program in use stays in use until another is, but its name no longer selects it.
    if (g_bound.program == program) g_bound.program = kUnknown;
    glDeleteProgram(program);
}

void delete_texture(GLuint texture) {
    if (texture == 0) return;
    unbound(g_bound.textures, texture);
    glDeleteTextures(1, &texture);
}

void delete_sampler(GLuint sampler) {
    if (sampler == 0) return;
    unbound(g_bound.samplers, sampler);
    glDeleteSamplers(1, &sampler);
}

void delete_framebuffer(GLuint framebuffer) {
    if (framebuffer == 0) return;
    if (g_bound.framebuffer == framebuffer) g_bound.framebuffer = 0;
    glDeleteFramebuffers(1, &framebuffer);
}

void forget_bindings() {
    g_bound = Bindings{};
}

}  // namespace rt::gpu_detail
