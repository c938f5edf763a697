/*
 * Compiles pairs of GLSL sources into programs, keeps a record of each in a registry and hands out
 * small handles to shaders, uniforms and samplers. A uniform setter resolves its handle to a
 * program and location at every call and writes to that program directly, whether or not it is the
 * current one. Textures for samplers are only stored in the shader's record; prepare_program later
 * picks the current shader or the default one, uploads the matrices and binds the textures. The
 * default shader must have been created before a draw can fall back on it.
 */
#include "runtime/gpu/shader.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/gpu/internal.h"
#include "runtime/gpu/registry.h"
#include "runtime/gpu/uniform_declarations.h"
#include "runtime/matrices.h"
#include "runtime/report.h"

namespace rt {
namespace {

// What the linked program reports about a uniform that it still uses. A location of -1 means there
// is nothing to set.
struct ActiveUniform {
    GLint location = -1;
    GLenum type = 0;
    GLint size = 0;  // array length, 1 for a plain uniform
};

// One linked program with what is needed to look up its uniforms and samplers by name. Internal
// records are hidden from the public functions and cannot be deleted through them.
struct ShaderRecord {
    GLuint program = 0;
    std::string name;
    bool internal = false;
    // Location of gm_Matrices, or -1 when the program does not use it and the matrix upload is
    // skipped.
    GLint matrices = -1;
    // Declarations from the header, then the vertex source, then the fragment source. A uniform
    // declared in both stages can appear twice.
    std::vector<gpu_detail::UniformDeclaration> declared;
    // Keyed by name without an array suffix.
    std::unordered_map<std::string, ActiveUniform> active;
    std::unordered_map<std::string, int> sampler_units;  // declared samplers but the base texture
    // Handles already given out, so asking for the same name again returns the same handle rather
    // than adding a record.
    std::unordered_map<std::string, int> uniform_handles;
    std::unordered_map<std::string, int> sampler_handles;
    std::vector<Texture> stages;  // by texture unit; unit 0 is the base texture's
};

// Holds the name rather than a location, so a uniform that is declared but optimised away can
// still have a handle; resolve looks the name up at each use.
struct UniformRecord {
    int shader = -1;
    std::string name;
};

struct SamplerRecord {
    int shader = -1;
    int unit = -1;
};

gpu_detail::Registry<ShaderRecord> g_shaders;
gpu_detail::Registry<UniformRecord> g_uniforms;
gpu_detail::Registry<SamplerRecord> g_samplers;
// How many records in g_shaders are internal; shader_live_count subtracts it. It has to change
// together with the registry.
int g_internal_shaders = 0;
// An empty handle here means that no shader is set, and prepare_program then uses g_default.
Shader g_current;
Shader g_default;

// A value for an integer uniform: truncated, held to the range of GLint; NaN gives 0.
GLint to_uniform_int(double v) {
    // NaN has to be caught first: clamp would let it through, and converting it to an integer is
    // undefined. Otherwise -2.7 gives -2 and 3e9 gives 2147483647.
    if (std::isnan(v)) return 0;
    return static_cast<GLint>(std::clamp(std::trunc(v), -2147483648.0, 2147483647.0));
}

// The position in this array is the attribute location that build binds, so in_Colour is always
// location 3. Reordering the names moves the attributes.
constexpr const char* kAttributeNames[gpu_detail::kAttrCount] = {
    "in_Position", "in_Normal", "in_TextureCoord", "in_Colour", "in_Colour2", "in_Colour3"};

constexpr const char* kDefaultVertex = R"(
in vec3 in_Position;
in vec4 in_Colour;
in vec2 in_TextureCoord;
out vec4 v_vColour;
out vec2 v_vTexcoord;
void main() {
    gl_Position = gm_Matrices[MATRIX_WORLD_VIEW_PROJECTION] * vec4(in_Position, 1.0);
    v_vColour = in_Colour;
    v_vTexcoord = in_TextureCoord;
}
)";
constexpr const char* kDefaultFragment = R"(
in vec4 v_vColour;
in vec2 v_vTexcoord;
void main() {
    gm_FragColor = v_vColour * texture(gm_BaseTexture, v_vTexcoord);
}
)";

// A #version line of the source's own would follow the header's and fail; it becomes a blank line.
std::string without_version(std::string_view source) {
    std::string s(source);
    const std::size_t at = s.find("#version");
    // Only a directive with nothing but white space before it is removed. Its newline stays, so
    // "#version 100\nvoid main()" becomes "\nvoid main()" and later lines keep their numbers.
    if (at != std::string::npos && s.find_first_not_of(" \t\r\n", 0) == at) {
        const std::size_t end = s.find('\n', at);
        s.erase(at, end == std::string::npos ? std::string::npos : end - at);
    }
    return s;
}

// Returns the shader object, which the caller must delete, or 0 with the driver's message in log.
// On success log is left alone.
GLuint compile_stage(GLenum stage, const std::string& source, std::string& log) {
    const GLuint s = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &length);
        // At least one character is allocated, so the buffer is not empty even when the driver
        // reports a length of 0.
        log.assign(static_cast<std::size_t>(std::max(length, 1)), '\0');
        glGetShaderInfoLog(s, length, nullptr, log.data());
        glDeleteShader(s);
        return 0;
    }
    return s;
}

bool is_float_type(GLenum t) {
    return t == GL_FLOAT || t == GL_FLOAT_VEC2 || t == GL_FLOAT_VEC3 || t == GL_FLOAT_VEC4;
}
// A sampler counts as an integer because its value is the number of a texture unit. Booleans are
// here too, since GL accepts integer uploads for them.
bool is_int_type(GLenum t) {
    return t == GL_INT || t == GL_INT_VEC2 || t == GL_INT_VEC3 || t == GL_INT_VEC4 || t == GL_BOOL ||
           t == GL_BOOL_VEC2 || t == GL_BOOL_VEC3 || t == GL_BOOL_VEC4 || t == GL_UNSIGNED_INT ||
           t == GL_SAMPLER_2D;
}
// Numbers per array element. The default of 1 also covers types this file does not handle, so
// callers still have to check the type with is_float_type or is_int_type before uploading.
int components(GLenum t) {
    switch (t) {
        case GL_FLOAT_VEC2:
        case GL_INT_VEC2:
        case GL_BOOL_VEC2:
            return 2;
        case GL_FLOAT_VEC3:
        case GL_INT_VEC3:
        case GL_BOOL_VEC3:
            return 3;
        case GL_FLOAT_VEC4:
        case GL_INT_VEC4:
        case GL_BOOL_VEC4:
            return 4;
        case GL_FLOAT_MAT4:
            return 16;
        default:
            return 1;
    }
}

void read_active_uniforms(ShaderRecord& r) {
    GLint count = 0;
    glGetProgramiv(r.program, GL_ACTIVE_UNIFORMS, &count);
    char name[256];
    for (GLint i = 0; i < count; ++i) {
        GLsizei length = 0;
        ActiveUniform u;
        glGetActiveUniform(r.program, static_cast<GLuint>(i), sizeof name, &length, &u.size, &u.type, name);
        std::string base(name, static_cast<std::size_t>(length));
        // GL reports an array by its first element: "gm_Matrices[0]" is stored as "gm_Matrices",
        // the name that declarations and callers use, and the size field keeps the length.
        if (const auto bracket = base.find('['); bracket != std::string::npos) base.resize(bracket);
        u.location = glGetUniformLocation(r.program, base.c_str());
        r.active[base] = u;
    }
    r.matrices = r.active.count("gm_Matrices") ? r.active["gm_Matrices"].location : -1;
}

// Numbers the samplers from 1 in order of declaration and writes the numbers into the program.
// With gm_BaseTexture, s_a, s_b and s_a again declared, s_a gets 1, s_b gets 2 and the record has
// 3 stages. It looks locations up in the active map, so read_active_uniforms must have run before.
void assign_sampler_units(ShaderRecord& r) {
    int next = 1;
    for (const auto& d : r.declared) {
        if (d.type.rfind("sampler", 0) != 0 || d.name == "gm_BaseTexture" || r.sampler_units.count(d.name))
            continue;
        r.sampler_units[d.name] = next++;
    }
    // next is at least 1, so stage 0 exists in every built shader; prepare_program writes to it
    // without checking.
    r.stages.assign(static_cast<std::size_t>(next), Texture{});
    for (const auto& [name, unit] : r.sampler_units) {
        // A sampler that was optimised away keeps its unit and can still be given a texture, but
        // has no location to write the number to.
        const auto it = r.active.find(name);
        if (it != r.active.end() && it->second.location >= 0)
            glProgramUniform1i(r.program, it->second.location, unit);
    }
    if (const auto it = r.active.find("gm_BaseTexture"); it != r.active.end() && it->second.location >= 0)
        glProgramUniform1i(r.program, it->second.location, 0);
}

// Compiles both stages, links them and registers the record. Each failure reports the driver's
// log, deletes the GL objects made so far and returns an empty handle, so a record in the registry
// always has a linked program.
Shader build(std::string_view name, std::string_view vertex_source, std::string_view fragment_source,
             bool internal) {
    if (!gpu_detail::ensure_context()) return Shader{};
    const std::string label(name);
    std::string log;
    const GLuint vs =
        compile_stage(GL_VERTEX_SHADER, shader_standard_header(false) + without_version(vertex_source), log);
    if (vs == 0) {
        report_error("Shader " + label + ": the vertex stage did not compile: " + log);
        return Shader{};
    }
    const GLuint fs = compile_stage(GL_FRAGMENT_SHADER,
                                    shader_standard_header(true) + without_version(fragment_source), log);
    if (fs == 0) {
        glDeleteShader(vs);
        report_error("Shader " + label + ": the fragment stage did not compile: " + log);
        return Shader{};
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Locations take effect only at the next link, so this has to come before glLinkProgram.
    // Binding a name that the shader does not declare is allowed.
    for (GLuint i = 0; i < gpu_detail::kAttrCount; ++i) glBindAttribLocation(program, i, kAttributeNames[i]);
    glLinkProgram(program);
    // The stages are still attached, so GL only marks them here and frees them along with the
    // program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        log.assign(static_cast<std::size_t>(std::max(length, 1)), '\0');
        glGetProgramInfoLog(program, length, nullptr, log.data());
        glDeleteProgram(program);
        report_error("Shader " + label + " did not link: " + log);
        return Shader{};
    }
    ShaderRecord r;
    r.program = program;
    r.name = label;
    r.internal = internal;
    // The header is parsed along with the sources so that its own uniforms count as declared too.
    r.declared = gpu_detail::parse_uniform_declarations(shader_standard_header(true));
    for (auto source : {vertex_source, fragment_source}) {
        for (auto& d : gpu_detail::parse_uniform_declarations(source)) r.declared.push_back(std::move(d));
    }
    read_active_uniforms(r);
    assign_sampler_units(r);
    if (internal) ++g_internal_shaders;
    return Shader(g_shaders.add(std::move(r)));
}

// The uniform a handle names, in its shader; nullptr when optimised away or stale.
const ActiveUniform* resolve(Uniform u, GLuint& program) {
    // The way is from handle to name, to shader record, to active uniform. program is written only
    // when all of these are found. The result points into the shader's record, so it must not be
    // kept beyond the life of that record.
    const UniformRecord* ur = g_uniforms.get(u.id);
    if (ur == nullptr) return nullptr;
    ShaderRecord* sr = g_shaders.get(ur->shader);
    if (sr == nullptr) return nullptr;
    const auto it = sr->active.find(ur->name);
    if (it == sr->active.end() || it->second.location < 0) return nullptr;
    program = sr->program;
    return &it->second;
}

// Uploads count values of a vector (or scalar) uniform of c components.
void upload(GLuint program, GLint location, int c, GLsizei count, const GLfloat* data) {
    // The default branch stands for 4 components. Callers keep matrices, with their 16, away from
    // here. The glProgramUniform calls need no glUseProgram first.
    switch (c) {
        case 1:
            glProgramUniform1fv(program, location, count, data);
            break;
        case 2:
            glProgramUniform2fv(program, location, count, data);
            break;
        case 3:
            glProgramUniform3fv(program, location, count, data);
            break;
        default:
            glProgramUniform4fv(program, location, count, data);
            break;
    }
}
void upload(GLuint program, GLint location, int c, GLsizei count, const GLint* data) {
    switch (c) {
        case 1:
            glProgramUniform1iv(program, location, count, data);
            break;
        case 2:
            glProgramUniform2iv(program, location, count, data);
            break;
        case 3:
            glProgramUniform3iv(program, location, count, data);
            break;
        default:
            glProgramUniform4iv(program, location, count, data);
            break;
    }
}

// Sets components [0, n) of a plain uniform; the rest keep their value.
void set_components(Uniform uniform, const double* values, int n) {
    GLuint program = 0;
    const ActiveUniform* u = resolve(uniform, program);
    if (u == nullptr) return;
    const int c = components(u->type);
    // Matrices have 16 components and are ignored here; they go through
    // shader_set_uniform_matrix_array.
    if (c > 4) return;
    // Surplus values are dropped: four values given to a vec2 set its two components.
    n = std::min(n, c);
    if (is_float_type(u->type)) {
        float v[4] = {};
        // The upload replaces the whole vector, so the present value is read first and the new
        // components laid over it. Setting 9, 8 on a vec4 holding 1, 2, 3, 4 uploads 9, 8, 3, 4.
        glGetUniformfv(program, u->location, v);
        for (int i = 0; i < n; ++i) v[i] = static_cast<float>(values[i]);
        upload(program, u->location, c, 1, v);
    } else if (is_int_type(u->type)) {
        GLint v[4] = {};
        glGetUniformiv(program, u->location, v);
        for (int i = 0; i < n; ++i) v[i] = to_uniform_int(values[i]);
        upload(program, u->location, c, 1, v);
    }
}

}  // namespace

// Text put before every source. The #version line has to come first, and the MATRIX_ numbers must
// match the order in which prepare_program fills its array. texture2D is mapped to texture because
// the core profile lacks the old name.
std::string shader_standard_header(bool fragment_stage) {
    std::string h =
        "#version 450 core\n"
        "#define MATRIX_VIEW 0\n"
        "#define MATRIX_PROJECTION 1\n"
        "#define MATRIX_WORLD 2\n"
        "#define MATRIX_WORLD_VIEW 3\n"
        "#define MATRIX_WORLD_VIEW_PROJECTION 4\n"
        "#define MATRICES_MAX 5\n"
        "#define texture2D texture\n"
        "uniform mat4 gm_Matrices[MATRICES_MAX];\n"
        "uniform sampler2D gm_BaseTexture;\n";
    // GLSL ES words, so sources written for it read as they are.
    h += fragment_stage ? "#define varying in\n" : "#define attribute in\n#define varying out\n";
    // The core profile has no built-in gl_FragColor, so the colour output is declared here under a
    // name of its own.
    if (fragment_stage) h += "layout(location = 0) out vec4 gm_FragColor;\n";
    // Keeps the line numbers of compile errors those of the source itself.
    h += "#line 1\n";
    return h;
}

Shader shader_create(std::string_view name, std::string_view vertex_source,
                     std::string_view fragment_source) {
    return build(name, vertex_source, fragment_source, false);
}

// Deleting the current shader also unsets it, so the next draw falls back on the default one.
// Unknown handles and internal shaders are ignored.
void shader_delete(Shader shader) {
    ShaderRecord* r = g_shaders.get(shader.id);
    if (r == nullptr || r->internal) return;
    glDeleteProgram(r->program);
    if (g_current == shader) g_current = Shader{};
    g_shaders.remove(shader.id);
}

bool shader_exists(Shader shader) {
    const ShaderRecord* r = g_shaders.get(shader.id);
    return r != nullptr && !r->internal;
}

Shader shader_find(std::string_view name) {
    Shader found;
    // The walk does not stop at a match, so among shaders of the same name the last one visited is
    // returned.
    g_shaders.for_each([&](int id, ShaderRecord& r) {
        if (!r.internal && r.name == name) found = Shader(id);
    });
    return found;
}

void shader_set(Shader shader) {
    // An unknown, deleted or internal shader has the same effect as shader_reset.
    g_current = shader_exists(shader) ? shader : Shader{};
}
void shader_reset() {
    g_current = Shader{};
}
Shader shader_current() {
    return g_current;
}

Uniform shader_get_uniform(Shader shader, std::string_view name) {
    ShaderRecord* r = g_shaders.get(shader.id);
    if (r == nullptr || r->internal) return Uniform{};
    const std::string key(name);
    if (const auto it = r->uniform_handles.find(key); it != r->uniform_handles.end())
        return Uniform(it->second);
    // The test is on declared names, not active ones. A uniform that the compiler removed gets a
    // valid handle whose setters do nothing, while a misspelt name gets an empty handle.
    const bool declared =
        std::any_of(r->declared.begin(), r->declared.end(), [&](const auto& d) { return d.name == key; });
    if (!declared) return Uniform{};
    const int id = g_uniforms.add({shader.id, key});
    r->uniform_handles[key] = id;
    return Uniform(id);
}

Sampler shader_get_sampler_index(Shader shader, std::string_view name) {
    ShaderRecord* r = g_shaders.get(shader.id);
    if (r == nullptr || r->internal) return Sampler{};
    const std::string key(name);
    if (const auto it = r->sampler_handles.find(key); it != r->sampler_handles.end())
        return Sampler(it->second);
    int unit = -1;
    // The base texture is left out of sampler_units because its unit is fixed at 0, so it needs a
    // case of its own.
    if (key == "gm_BaseTexture") {
        unit = 0;
    } else if (const auto it = r->sampler_units.find(key); it != r->sampler_units.end()) {
        unit = it->second;
    } else {
        return Sampler{};
    }
    const int id = g_samplers.add({shader.id, unit});
    r->sampler_handles[key] = id;
    return Sampler(id);
}

void shader_set_uniform_i(Uniform u, int x) {
    // A double holds every int exactly, so integers can share set_components with the floating
    // setters and still arrive unchanged. The type of the uniform, not the setter called, decides
    // the conversion.
    const double v[] = {double(x)};
    set_components(u, v, 1);
}
void shader_set_uniform_i(Uniform u, int x, int y) {
    const double v[] = {double(x), double(y)};
    set_components(u, v, 2);
}
void shader_set_uniform_i(Uniform u, int x, int y, int z) {
    const double v[] = {double(x), double(y), double(z)};
    set_components(u, v, 3);
}
void shader_set_uniform_i(Uniform u, int x, int y, int z, int w) {
    const double v[] = {double(x), double(y), double(z), double(w)};
    set_components(u, v, 4);
}
void shader_set_uniform_f(Uniform u, double x) {
    set_components(u, &x, 1);
}
void shader_set_uniform_f(Uniform u, double x, double y) {
    const double v[] = {x, y};
    set_components(u, v, 2);
}
void shader_set_uniform_f(Uniform u, double x, double y, double z) {
    const double v[] = {x, y, z};
    set_components(u, v, 3);
}
void shader_set_uniform_f(Uniform u, double x, double y, double z, double w) {
    const double v[] = {x, y, z, w};
    set_components(u, v, 4);
}

void shader_set_uniform_f_array(Uniform uniform, std::span<const double> values) {
    GLuint program = 0;
    const ActiveUniform* u = resolve(uniform, program);
    if (u == nullptr || values.empty()) return;
    const int c = components(u->type);
    // Elements are rounded up so that a last, partly given one is still sent, and then held to the
    // array's length. Seven values for a vec3 array make (7 + 2) / 3 = 3 elements, or 2 if the
    // array has only 2.
    const std::size_t count =
        std::min<std::size_t>(static_cast<std::size_t>(u->size), (values.size() + c - 1) / c);
    if (u->type == GL_FLOAT_MAT4) {
        shader_set_uniform_matrix_array(uniform, values);
        return;
    }
    // The integer function hands back only float types, so the two cannot call each other without
    // end.
    if (is_int_type(u->type)) {
        std::vector<int> ints(values.size());
        for (std::size_t i = 0; i < values.size(); ++i) ints[i] = to_uniform_int(values[i]);
        shader_set_uniform_i_array(uniform, ints);
        return;
    }
    if (!is_float_type(u->type)) return;
    // Starts as zeros, so components missing from the last element become 0; set_components would
    // keep their old value. Array elements after count are not touched.
    std::vector<float> data(count * static_cast<std::size_t>(c), 0.0f);
    for (std::size_t i = 0; i < data.size() && i < values.size(); ++i)
        data[i] = static_cast<float>(values[i]);
    const auto n = static_cast<GLsizei>(count);
    upload(program, u->location, c, n, data.data());
}

void shader_set_uniform_i_array(Uniform uniform, std::span<const int> values) {
    GLuint program = 0;
    const ActiveUniform* u = resolve(uniform, program);
    if (u == nullptr || values.empty()) return;
    if (is_float_type(u->type)) {
        std::vector<double> doubles(values.begin(), values.end());
        shader_set_uniform_f_array(uniform, doubles);
        return;
    }
    if (!is_int_type(u->type)) return;
    const int c = components(u->type);
    // Rounded up as in shader_set_uniform_f_array: five values for an ivec2 array of 8 give 3
    // elements, the last one ending in 0.
    const std::size_t count =
        std::min<std::size_t>(static_cast<std::size_t>(u->size), (values.size() + c - 1) / c);
    std::vector<GLint> data(count * static_cast<std::size_t>(c), 0);
    for (std::size_t i = 0; i < data.size() && i < values.size(); ++i) data[i] = values[i];
    const auto n = static_cast<GLsizei>(count);
    upload(program, u->location, c, n, data.data());
}

void shader_set_uniform_matrix_array(Uniform uniform, std::span<const double> values) {
    GLuint program = 0;
    const ActiveUniform* u = resolve(uniform, program);
    if (u == nullptr || u->type != GL_FLOAT_MAT4) return;
    // Here the count is rounded down, so only whole matrices are sent: 40 values give 2 and the
    // last 8 are ignored.
    const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(u->size), values.size() / 16);
    if (count == 0) return;
    std::vector<float> data(count * 16);
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<float>(values[i]);
    glProgramUniformMatrix4fv(program, u->location, static_cast<GLsizei>(count), GL_FALSE, data.data());
}

// Stores the texture in the sampler's own shader without any GL call. It stays there for later
// draws with that shader until replaced, and prepare_program does the binding.
void texture_set_stage(Sampler sampler, Texture texture) {
    const SamplerRecord* s = g_samplers.get(sampler.id);
    if (s == nullptr) return;
    ShaderRecord* r = g_shaders.get(s->shader);
    if (r == nullptr || s->unit < 0 || s->unit >= static_cast<int>(r->stages.size())) return;
    r->stages[static_cast<std::size_t>(s->unit)] = texture;
}

int shader_live_count() {
    return g_shaders.live() - g_internal_shaders;
}

namespace gpu_detail {

void create_default_shader() {
    // Built as internal, so that programs using the public functions can neither find nor delete
    // it and it is not counted as live.
    g_default = build("default", kDefaultVertex, kDefaultFragment, true);
}

// Makes GL ready for a draw with the current shader, or with the default when none is set. It
// returns false when neither exists, and then nothing has been bound.
bool prepare_program(Texture base_texture) {
    ShaderRecord* r = g_shaders.get(g_current.id);
    if (r == nullptr) r = g_shaders.get(g_default.id);
    if (r == nullptr) return false;
    glUseProgram(r->program);
    if (r->matrices >= 0) {
        const Matrix world = matrix_get(matrix_world);
        const Matrix view = matrix_get(matrix_view);
        const Matrix projection = matrix_get(matrix_projection);
        const Matrix world_view = matrix_multiply(world, view);
        const Matrix world_view_projection = matrix_multiply(world_view, projection);
        float data[5 * 16];
        // The order is that of the MATRIX_ defines in the header. MATRIX_WORLD_VIEW_PROJECTION is
        // 4, so its floats are data[64] to data[79].
        const Matrix* order[5] = {&view, &projection, &world, &world_view, &world_view_projection};
        for (int m = 0; m < 5; ++m) {
            const auto f = matrix_as_floats(*order[m]);
            std::copy(f.begin(), f.end(), data + m * 16);
        }
        // If the program uses fewer than five entries, GL ignores the values beyond the end of the
        // active array.
        glProgramUniformMatrix4fv(r->program, r->matrices, 5, GL_FALSE, data);
    }
    // The base texture is set anew for each draw and replaces whatever stage 0 held.
    r->stages[0] = base_texture;
    // Units are shared by all programs, so each one this shader uses is bound again, including
    // those with no texture set; otherwise the textures of the previous shader would remain there.
    for (std::size_t unit = 0; unit < r->stages.size(); ++unit)
        glBindTextureUnit(static_cast<GLuint>(unit), texture_gl_name(r->stages[unit]));
    bind_samplers(static_cast<int>(r->stages.size()));
    return true;
}

void free_all_shaders() {
    // The programs are deleted before the registry is cleared, since the records hold their only
    // names. The counter and both handles are reset with them, and create_default_shader has to
    // run again before the next draw.
    g_shaders.for_each([](int, ShaderRecord& r) { glDeleteProgram(r.program); });
    g_shaders.clear();
    g_uniforms.clear();
    g_samplers.clear();
    g_internal_shaders = 0;
    g_current = Shader{};
    g_default = Shader{};
}

}  // namespace gpu_detail
}  // namespace rt
