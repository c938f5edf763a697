/*
 * Draws meshes with direct OpenGL calls, as a baseline to time against. The constructor builds the
 * program, a table of its active uniforms and a cleared offscreen target. The setters look a name
 * up in that table and store its location with a converted value, and draw() replays the stored
 * lists in order, so for a uniform set twice the later value wins. One OpenGL context has to be
 * current from construction to destruction. A second class saves the bindings such drawing changes
 * and puts them back at the end of its scope.
 */
#include "bench/model/raw_gl_floor.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <kaz/runtime/gpu/shader.h>
#include <kaz/shaders/shaders.h>

namespace kaz::bench {
namespace {

// 12 bytes of position, 12 of normal, 8 of texture coordinate and three colours of 4; the offsets
// in add_mesh follow the same sum.
constexpr GLsizei kStride = 44;
// The index here is the attribute location bound before linking and also the row of the format
// table in add_mesh, so both have to keep the same order.
constexpr const char* kAttributes[] = {"in_Position", "in_Normal",  "in_TextureCoord",
                                       "in_Colour",   "in_Colour2", "in_Colour3"};

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "raw GL floor: %s\n", what.c_str());
    std::exit(1);
}

GLuint compile(GLenum stage, const std::string& source) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) fail("a stage did not compile");
    return shader;
}

// Floats in one element of a uniform. set_floats sizes its data by this number and upload chooses
// the GL call by it, so a type added here needs a matching case there.
int components(GLenum type) {
    switch (type) {
        case GL_FLOAT_VEC2:
            return 2;
        case GL_FLOAT_VEC3:
            return 3;
        case GL_FLOAT_VEC4:
            return 4;
        case GL_FLOAT_MAT4:
            return 16;
        default:
            return 1;
    }
}

// count is in elements, not floats: 8 floats with c = 4 go out as count 2. The default case takes
// the 16 floats of a matrix, column by column because transpose is GL_FALSE.
void upload(GLint location, int c, GLsizei count, const float* data) {
    switch (c) {
        case 1:
            glUniform1fv(location, count, data);
            break;
        case 2:
            glUniform2fv(location, count, data);
            break;
        case 3:
            glUniform3fv(location, count, data);
            break;
        case 4:
            glUniform4fv(location, count, data);
            break;
        default:
            glUniformMatrix4fv(location, count, GL_FALSE, data);
            break;
    }
}

}  // namespace

RawGlFloor::RawGlFloor(std::string_view program_name, int width, int height)
    : width_(width), height_(height) {
    const ShaderSource* source = shader_source(program_name);
    if (source == nullptr) fail("no program " + std::string(program_name));
    const GLuint vs =
        compile(GL_VERTEX_SHADER, rt::shader_standard_header(false) + std::string(source->vertex));
    const GLuint fs =
        compile(GL_FRAGMENT_SHADER, rt::shader_standard_header(true) + std::string(source->fragment));
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    // Attribute locations take effect at the next link, so they are bound before glLinkProgram.
    for (GLuint i = 0; i < 6; ++i) glBindAttribLocation(program_, i, kAttributes[i]);
    glLinkProgram(program_);
    // An attached shader is merely marked for deletion here; it goes when the program is deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) fail("the program did not link");
    GLint count = 0;
    glGetProgramiv(program_, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        char name[256];
        GLsizei length = 0;
        Active a;
        glGetActiveUniform(program_, static_cast<GLuint>(i), sizeof name, &length, &a.size, &a.type, name);
        std::string base(name, static_cast<std::size_t>(length));
        // GL reports an array under its first element, so "lights[0]" is stored as "lights" and
        // callers give the plain name.
        if (const auto bracket = base.find('['); bracket != std::string::npos) base.resize(bracket);
        a.location = glGetUniformLocation(program_, base.c_str());
        active_[base] = a;
    }

    glCreateTextures(GL_TEXTURE_2D, 1, &colour_);
    glTextureStorage2D(colour_, 1, GL_RGBA8, width, height);
    glCreateRenderbuffers(1, &depth_);
    glNamedRenderbufferStorage(depth_, GL_DEPTH24_STENCIL8, width, height);
    glCreateFramebuffers(1, &framebuffer_);
    glNamedFramebufferTexture(framebuffer_, GL_COLOR_ATTACHMENT0, colour_, 0);
    glNamedFramebufferRenderbuffer(framebuffer_, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const float black[4] = {0, 0, 0, 1};
    const float far = 1;
    // The target is cleared here and not in draw(), so repeated draws blend over what is already
    // there.
    glClearNamedFramebufferfv(framebuffer_, GL_COLOR, 0, black);
    glClearNamedFramebufferfv(framebuffer_, GL_DEPTH, 0, &far);

    // A sampler bound to a unit overrides the filter and wrap settings of the texture there, so
    // set_texture leaves those settings alone.
    glCreateSamplers(1, &sampler_);
    glSamplerParameteri(sampler_, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glSamplerParameteri(sampler_, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

RawGlFloor::~RawGlFloor() {
    for (Mesh& m : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
    }
    for (TextureUnit& t : textures_) glDeleteTextures(1, &t.texture);
    glDeleteSamplers(1, &sampler_);
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteRenderbuffers(1, &depth_);
    glDeleteTextures(1, &colour_);
    glDeleteProgram(program_);
}

// The linker drops uniforms that do not affect the shader's result, so even a declared name can be
// absent; that ends the program instead of leaving a value silently unset.
const RawGlFloor::Active& RawGlFloor::active(std::string_view uniform) const {
    const auto it = active_.find(uniform);
    if (it == active_.end()) fail("the program uses no uniform " + std::string(uniform));
    return it->second;
}

void RawGlFloor::add_mesh(std::span<const std::uint8_t> bytes) {
    Mesh m;
    // Whole vertices only: 100 bytes give 2 vertices, and the last 12 bytes are uploaded but not
    // drawn.
    m.count = static_cast<GLsizei>(bytes.size() / kStride);
    glCreateBuffers(1, &m.vbo);
    glNamedBufferData(m.vbo, static_cast<GLsizeiptr>(bytes.size()), bytes.data(), GL_STATIC_DRAW);
    glCreateVertexArrays(1, &m.vao);
    glVertexArrayVertexBuffer(m.vao, 0, m.vbo, 0, kStride);
    struct Attribute {
        GLint size;
        GLenum type;
        GLboolean normalised;
        GLuint offset;
    };
    // Colours are four bytes that normalisation maps to 0..1, so 255 reaches the shader as 1.0.
    const Attribute attributes[6] = {{3, GL_FLOAT, GL_FALSE, 0},         {3, GL_FLOAT, GL_FALSE, 12},
                                     {2, GL_FLOAT, GL_FALSE, 24},        {4, GL_UNSIGNED_BYTE, GL_TRUE, 32},
                                     {4, GL_UNSIGNED_BYTE, GL_TRUE, 36}, {4, GL_UNSIGNED_BYTE, GL_TRUE, 40}};
    for (GLuint i = 0; i < 6; ++i) {
        glEnableVertexArrayAttrib(m.vao, i);
        glVertexArrayAttribFormat(m.vao, i, attributes[i].size, attributes[i].type, attributes[i].normalised,
                                  attributes[i].offset);
        // All six attributes read from binding point 0, where the buffer was attached with the
        // stride.
        glVertexArrayAttribBinding(m.vao, i, 0);
    }
    meshes_.push_back(m);
}

void RawGlFloor::set_floats(std::string_view uniform, std::span<const double> values) {
    const Active& a = active(uniform);
    const int c = components(a.type);
    // Rounds up to whole elements, then clips to the declared size. For a vec4 array of 8, 10
    // values give 3 elements (12 floats, the last two zero), while 40 values would give 10 and are
    // cut to 8.
    const std::size_t count =
        std::min<std::size_t>(static_cast<std::size_t>(a.size), (values.size() + c - 1) / c);
    std::vector<float> data(count * static_cast<std::size_t>(c), 0.0f);
    for (std::size_t i = 0; i < data.size() && i < values.size(); ++i)
        data[i] = static_cast<float>(values[i]);
    floats_.push_back({a.location, c, std::move(data)});
}

void RawGlFloor::set_int(std::string_view uniform, int value) {
    ints_.emplace_back(active(uniform).location, value);
}

// Expects w * h * 4 tightly packed bytes. Units are handed out in call order from 0, and
// GlBindingsKept restores units 0 to 3, so code relying on it has room for four textures.
void RawGlFloor::set_texture(std::string_view sampler, int w, int h, std::span<const std::uint8_t> rgba) {
    GLuint texture = 0;
    glCreateTextures(GL_TEXTURE_2D, 1, &texture);
    glTextureStorage2D(texture, 1, GL_RGBA8, w, h);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTextureSubImage2D(texture, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    textures_.push_back({active(sampler).location, static_cast<GLuint>(textures_.size()), texture});
}

void RawGlFloor::draw() {
    // The glUniform calls below write to the current program, so this comes before them.
    glUseProgram(program_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, width_, height_);
    // The platform's default render state, which the toolkit draws under.
    glDisable(GL_CULL_FACE);
    // With depth testing and depth writes off, later meshes paint over earlier ones in add_mesh
    // order.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    for (const FloatValue& f : floats_)
        upload(f.location, f.components, static_cast<GLsizei>(f.data.size() / f.components), f.data.data());
    for (const auto& [location, value] : ints_) glUniform1i(location, value);
    for (const TextureUnit& t : textures_) {
        // A sampler uniform holds the number of the texture unit, not the name of the texture.
        glUniform1i(t.location, static_cast<GLint>(t.unit));
        glBindTextureUnit(t.unit, t.texture);
        glBindSampler(t.unit, sampler_);
    }
    for (const Mesh& m : meshes_) {
        glBindVertexArray(m.vao);
        glDrawArrays(GL_TRIANGLES, 0, m.count);
    }
    // Waits for the GPU, so a timer around draw() covers the rendering and not just the queuing of
    // commands.
    glFinish();
}

// Reads the colour texture directly, so it needs no framebuffer binding and leaves the current one
// as it is.
std::vector<std::uint8_t> RawGlFloor::pixels() const {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width_) * height_ * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTextureImage(colour_, 0, GL_RGBA, GL_UNSIGNED_BYTE, static_cast<GLsizei>(rgba.size()), rgba.data());
    return rgba;
}

GlBindingsKept::GlBindingsKept() {
    glGetIntegerv(GL_CURRENT_PROGRAM, &program_);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertex_array_);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw_framebuffer_);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read_framebuffer_);
    glGetIntegerv(GL_VIEWPORT, viewport_);
    // Read before the loop, which switches the active unit because the texture and sampler queries
    // answer for that unit.
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active_unit_);
    for (int unit = 0; unit < kUnits; ++unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &textures_[unit]);
        glGetIntegerv(GL_SAMPLER_BINDING, &samplers_[unit]);
    }
    glActiveTexture(static_cast<GLenum>(active_unit_));
}

GlBindingsKept::~GlBindingsKept() {
    // These calls name their unit directly, so the active unit does not change here.
    for (int unit = 0; unit < kUnits; ++unit) {
        glBindTextureUnit(static_cast<GLuint>(unit), static_cast<GLuint>(textures_[unit]));
        glBindSampler(static_cast<GLuint>(unit), static_cast<GLuint>(samplers_[unit]));
    }
    glViewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
    // Draw and read targets are kept apart because binding GL_FRAMEBUFFER, as draw() does,
    // replaces both.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(draw_framebuffer_));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(read_framebuffer_));
    glBindVertexArray(static_cast<GLuint>(vertex_array_));
    glUseProgram(static_cast<GLuint>(program_));
}

}  // namespace kaz::bench
