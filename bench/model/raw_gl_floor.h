// The floor of the drawing benchmark: the same vertex bytes drawn with plain OpenGL and nothing else.
// One VBO and VAO per submodel in the model vertex layout, the same shader program compiled from the
// same sources, every uniform, texture and sampler set once per batch, then one bind and one
// glDrawArrays per submodel, into a framebuffer of its own.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kaz::bench {

class RawGlFloor {
  public:
    RawGlFloor(std::string_view program_name, int width, int height);
    ~RawGlFloor();
    RawGlFloor(const RawGlFloor&) = delete;
    RawGlFloor& operator=(const RawGlFloor&) = delete;

    // A submodel: vertices of the 44-byte model layout (position, normal, texcoord, three colours).
    void add_mesh(std::span<const std::uint8_t> vertex_bytes);
    // Values given as doubles are sent as the platform sends them: converted to float, the last
    // vector of an array padded with zeros, values beyond the declared array dropped.
    void set_floats(std::string_view uniform, std::span<const double> values);
    void set_int(std::string_view uniform, int value);
    // A texture of RGBA8 pixels (top row first) for the sampler uniform, nearest and clamped.
    void set_texture(std::string_view sampler, int w, int h, std::span<const std::uint8_t> rgba);

    // One batch: program, target, state, uniforms and textures once; then every mesh; then glFinish.
    void draw();
    // The framebuffer's pixels, RGBA8, row 0 first (the platform's top row).
    std::vector<std::uint8_t> pixels() const;

  private:
    struct Active {
        GLint location = -1;
        GLint size = 0;
        GLenum type = 0;
    };
    struct Mesh {
        GLuint vao = 0, vbo = 0;
        GLsizei count = 0;
    };
    struct FloatValue {
        GLint location;
        int components;
        std::vector<float> data;
    };
    struct TextureUnit {
        GLint location;
        GLuint unit;
        GLuint texture;
    };

    const Active& active(std::string_view uniform) const;

    int width_, height_;
    GLuint program_ = 0, framebuffer_ = 0, colour_ = 0, depth_ = 0, sampler_ = 0;
    std::map<std::string, Active, std::less<>> active_;
    std::vector<Mesh> meshes_;
    std::vector<FloatValue> floats_;
    std::vector<std::pair<GLint, int>> ints_;
    std::vector<TextureUnit> textures_;
};

// The bindings that code drawing with OpenGL behind the platform's back changes: kept on entry and
// put back on exit, so the platform finds the context as it left it.
class GlBindingsKept {
  public:
    GlBindingsKept();
    ~GlBindingsKept();
    GlBindingsKept(const GlBindingsKept&) = delete;
    GlBindingsKept& operator=(const GlBindingsKept&) = delete;

  private:
    static constexpr int kUnits = 4;
    GLint program_ = 0, vertex_array_ = 0, draw_framebuffer_ = 0, read_framebuffer_ = 0, active_unit_ = 0;
    GLint viewport_[4] = {};
    GLint textures_[kUnits] = {}, samplers_[kUnits] = {};
};

}  // namespace kaz::bench
