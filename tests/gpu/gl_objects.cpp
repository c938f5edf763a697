#include "tests/gpu/gl_objects.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace kaz_test {
namespace {

// A driver that reuses names keeps them below the most objects of a kind ever alive at once; one that
// does not gives each new object the next name, so a new one is past every live one.
GLuint name_bound() {
    GLuint texture = 0, buffer = 0, program = glCreateProgram();
    glCreateTextures(GL_TEXTURE_2D, 1, &texture);
    glCreateBuffers(1, &buffer);
    glDeleteTextures(1, &texture);
    glDeleteBuffers(1, &buffer);
    glDeleteProgram(program);
    return std::max({texture, buffer, program, GLuint{1} << 14});
}

}  // namespace

GlObjects live_gl_objects() {
    GlObjects o;
    const GLuint bound = name_bound() + 256;
    for (GLuint name = 1; name < bound; ++name) {
        o.programs += glIsProgram(name);
        o.shaders += glIsShader(name);
        o.textures += glIsTexture(name);
        o.samplers += glIsSampler(name);
        o.framebuffers += glIsFramebuffer(name);
        o.renderbuffers += glIsRenderbuffer(name);
        o.vertex_arrays += glIsVertexArray(name);
        o.buffers += glIsBuffer(name);
    }
    return o;
}

}  // namespace kaz_test
