/*
 * Compiles pairs of GLSL sources into programs and remembers the uniform values each one holds, so
 * that only changes are sent to GL. A record is built in one go: compile, link, parse the
 * declarations, read the active uniforms, then give the samplers their units. Uniform and sampler
 * handles have registries of their own and refer to their shader by id, so they go dead when it is
 * deleted. Setters find the uniform with resolve and end in set_elements, which compares before it
 * uploads. Before a draw, prepare_program chooses the program, refreshes gm_Matrices and binds the
 * textures.
 */
#include <kaz/runtime/gpu/shader.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include <kaz/runtime/gpu/internal.h>
#include <kaz/runtime/gpu/registry.h>
#include <kaz/runtime/gpu/uniform_declarations.h>
#include <kaz/runtime/matrices.h>
#include <kaz/runtime/report.h>

namespace rt {
namespace {

// An active uniform, and the values GL holds for it as the platform last uploaded them: a shader's
// uniform values persist, so a value that GL holds already is not sent again.
struct ActiveUniform {
    GLint location = -1;
    GLenum type = 0;
    GLint size = 0;  // array length, 1 for a plain uniform
    int components = 1;
    // At most one of the two vectors is filled, according to type, and code below tells float from
    // integer uniforms by which one is not empty. A vec3[4] has size 4 and components 3, so it
    // gets 12 floats. A type with no setter here, such as mat3, leaves both empty.
    std::vector<GLfloat> floats;  // size * components values of a float, vector or matrix type
    std::vector<GLint> ints;      // ... of an int, bool or sampler type
    int known = 0;                // how many elements, from the first, GL is known to hold as above
};

// One shader: its program, what its sources declare, what the linker kept of that, and the
// textures set for its samplers. The sources may declare a name that is missing from active, so
// the two lists are kept apart.
struct ShaderRecord {
    gpu_detail::GlProgram program;
    std::string name;
    bool internal = false;
    std::vector<gpu_detail::UniformDeclaration> declared;
    std::vector<ActiveUniform> active;
    std::unordered_map<std::string, int> active_index;   // into active
    std::unordered_map<std::string, int> sampler_units;  // declared samplers but the base texture
    // These two maps lead from a name to an id in g_uniforms or g_samplers, so asking for a name
    // again returns the same handle and adds no record.
    std::unordered_map<std::string, int> uniform_handles;
    std::unordered_map<std::string, int> sampler_handles;
    std::vector<Texture> stages;  // by texture unit; unit 0 is the base texture's
    int matrices = -1;            // gm_Matrices in active, or -1
    // The world, view and projection matrices that gm_Matrices holds the products of, while
    // matrices_known: then a draw with the same matrices computes and sends nothing.
    Matrix matrices_from[3]{};
    bool matrices_known = false;
};

// What a Uniform handle stands for: an id in g_shaders and an index into that record's active
// list. An id is kept rather than a pointer so that a deleted shader is noticed at lookup.
struct UniformRecord {
    int shader = -1;
    int active = -1;  // -1 for a declared uniform that the compiler optimised away
};

// What a Sampler handle stands for: a shader id and the texture unit, which is also the index into
// that shader's stages.
struct SamplerRecord {
    int shader = -1;
    int unit = -1;
};

// Its records own their programs.
auto& g_shaders = gpu_detail::process_lifetime<gpu_detail::Registry<ShaderRecord>>();
// Records here stay when their shader is deleted; the lookup of the shader id then fails and the
// handle does nothing.
gpu_detail::Registry<UniformRecord> g_uniforms;
gpu_detail::Registry<SamplerRecord> g_samplers;
// Lets shader_live_count leave out the platform's own shaders.
int g_internal_shaders = 0;
// An invalid handle here means that draws use g_default.
Shader g_current;
Shader g_default;

// A value for an integer uniform: truncated, held to the range of GLint; NaN gives 0.
GLint to_uniform_int(double v) {
    // NaN would pass through the clamp, and casting it or an out-of-range double to an integer is
    // undefined. So -2.7 gives -2 and 3e9 gives 2147483647.
    if (std::isnan(v)) return 0;
    return static_cast<GLint>(std::clamp(std::trunc(v), -2147483648.0, 2147483647.0));
}

// Indexed by AttributeLocation: make_program binds entry i to location i, so the order must follow
// the enum.
constexpr const char* kAttributeNames[gpu_detail::kAttrCount] = {
    "in_Position", "in_Normal", "in_TextureCoord", "in_Colour", "in_Colour2", "in_Colour3"};

// Both default stages lean on shader_standard_header for gm_Matrices, gm_BaseTexture, gm_FragColor
// and the version line.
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
    // Acts only on a directive with nothing but white space before it.
    if (at != std::string::npos && s.find_first_not_of(" \t\r\n", 0) == at) {
        // The newline itself stays, so the lines after it keep their numbers in compile errors.
        const std::size_t end = s.find('\n', at);
        s.erase(at, end == std::string::npos ? std::string::npos : end - at);
    }
    return s;
}

// The compiled stage, or none with the compiler's log.
gpu_detail::GlShaderStage compile_stage(GLenum stage, const std::string& source, std::string& log) {
    // Owned from the start, so the early return below deletes the failed stage.
    gpu_detail::GlShaderStage s(glCreateShader(stage));
    const char* text = source.c_str();
    glShaderSource(s.get(), 1, &text, nullptr);
    glCompileShader(s.get());
    GLint ok = 0;
    glGetShaderiv(s.get(), GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(s.get(), GL_INFO_LOG_LENGTH, &length);
        // GL's length counts the closing null and is 0 when there is no log; one byte at least is
        // kept so the buffer is never empty.
        log.assign(static_cast<std::size_t>(std::max(length, 1)), '\0');
        glGetShaderInfoLog(s.get(), length, nullptr, log.data());
        return {};
    }
    return s;
}

// GL_FLOAT_MAT4 is left out on purpose: matrices take whole elements of 16 values and have their
// own path in the setters.
bool is_float_type(GLenum t) {
    return t == GL_FLOAT || t == GL_FLOAT_VEC2 || t == GL_FLOAT_VEC3 || t == GL_FLOAT_VEC4;
}
// A sampler counts as an integer because its value is the number of a texture unit.
bool is_int_type(GLenum t) {
    return t == GL_INT || t == GL_INT_VEC2 || t == GL_INT_VEC3 || t == GL_INT_VEC4 || t == GL_BOOL ||
           t == GL_BOOL_VEC2 || t == GL_BOOL_VEC3 || t == GL_BOOL_VEC4 || t == GL_UNSIGNED_INT ||
           t == GL_SAMPLER_2D;
}
// Values per array element. The default covers scalars and samplers, and also types that get no
// held values.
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

// Fills active, active_index and matrices from the linked program. Uniforms that the linker
// dropped are not reported by GL and so get no entry.
void read_active_uniforms(ShaderRecord& r) {
    GLint count = 0;
    glGetProgramiv(r.program.get(), GL_ACTIVE_UNIFORMS, &count);
    char name[256];
    for (GLint i = 0; i < count; ++i) {
        GLsizei length = 0;
        ActiveUniform u;
        glGetActiveUniform(r.program.get(), static_cast<GLuint>(i), sizeof name, &length, &u.size, &u.type,
                           name);
        std::string base(name, static_cast<std::size_t>(length));
        // GL reports an array as name[0], while sources and callers use the bare name.
        if (const auto bracket = base.find('['); bracket != std::string::npos) base.resize(bracket);
        u.location = glGetUniformLocation(r.program.get(), base.c_str());
        // Members of uniform blocks have no location and cannot be set one by one.
        if (u.location < 0) continue;
        u.components = components(u.type);
        const auto values = static_cast<std::size_t>(std::max(u.size, 1) * u.components);
        // The zeros only give the vectors their size. known stays 0, so they are never taken for
        // what GL holds. gm_Matrices at its full size of 5 gets 80 floats.
        if (is_float_type(u.type) || u.type == GL_FLOAT_MAT4) u.floats.assign(values, 0.0f);
        if (is_int_type(u.type)) u.ints.assign(values, 0);
        r.active_index[base] = static_cast<int>(r.active.size());
        r.active.push_back(std::move(u));
    }
    // Looked up once here, because every draw needs it.
    const auto matrices = r.active_index.find("gm_Matrices");
    r.matrices = matrices != r.active_index.end() ? matrices->second : -1;
}

// The pointer goes into the active vector, which does not grow after read_active_uniforms.
ActiveUniform* find_active(ShaderRecord& r, const std::string& name) {
    const auto it = r.active_index.find(name);
    return it == r.active_index.end() ? nullptr : &r.active[static_cast<std::size_t>(it->second)];
}

// Numbers the declared samplers from 1 in order of declaration, since unit 0 belongs to
// gm_BaseTexture. A name declared in both stages gets one unit. Samplers a and b get units 1 and
// 2, and stages has 3 entries. A sampler that was optimised away still takes a unit, so its handle
// works like the others. Needs read_active_uniforms to have run, for the locations.
void assign_sampler_units(ShaderRecord& r) {
    int next = 1;
    for (const auto& d : r.declared) {
        // rfind with position 0 is a prefix test, so sampler types of every kind match.
        if (d.type.rfind("sampler", 0) != 0 || d.name == "gm_BaseTexture" || r.sampler_units.count(d.name))
            continue;
        r.sampler_units[d.name] = next++;
    }
    // next is one past the highest unit given, and at least 1, so stages[0] always exists.
    r.stages.assign(static_cast<std::size_t>(next), Texture{});
    for (const auto& [name, unit] : r.sampler_units) {
        if (const ActiveUniform* u = find_active(r, name))
            glProgramUniform1i(r.program.get(), u->location, unit);
    }
    if (const ActiveUniform* u = find_active(r, "gm_BaseTexture"))
        glProgramUniform1i(r.program.get(), u->location, 0);
}

// The program linked from both sources with the standard header, or none (reported). The stages go
// once it is linked.
gpu_detail::GlProgram make_program(const std::string& label, std::string_view vertex_source,
                                   std::string_view fragment_source) {
    std::string log;
    const gpu_detail::GlShaderStage vs =
        compile_stage(GL_VERTEX_SHADER, shader_standard_header(false) + without_version(vertex_source), log);
    if (!vs) {
        report_error("Shader " + label + ": the vertex stage did not compile: " + log);
        return {};
    }
    const gpu_detail::GlShaderStage fs = compile_stage(
        GL_FRAGMENT_SHADER, shader_standard_header(true) + without_version(fragment_source), log);
    if (!fs) {
        report_error("Shader " + label + ": the fragment stage did not compile: " + log);
        return {};
    }
    gpu_detail::GlProgram program(glCreateProgram());
    glAttachShader(program.get(), vs.get());
    glAttachShader(program.get(), fs.get());
    // Attribute locations take effect only at link time, so they are bound first. GL accepts names
    // that the program does not use.
    for (GLuint i = 0; i < gpu_detail::kAttrCount; ++i)
        glBindAttribLocation(program.get(), i, kAttributeNames[i]);
    glLinkProgram(program.get());
    GLint ok = 0;
    glGetProgramiv(program.get(), GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program.get(), GL_INFO_LOG_LENGTH, &length);
        log.assign(static_cast<std::size_t>(std::max(length, 1)), '\0');
        glGetProgramInfoLog(program.get(), length, nullptr, log.data());
        report_error("Shader " + label + " did not link: " + log);
        return {};
    }
    return program;
}

Shader build(std::string_view name, std::string_view vertex_source, std::string_view fragment_source,
             bool internal) {
    // Nothing is registered until the program has linked, so a failure leaves no record behind and
    // gives an invalid handle.
    if (!gpu_detail::ensure_context()) return Shader{};
    const std::string label(name);
    gpu_detail::GlProgram program = make_program(label, vertex_source, fragment_source);
    if (!program) return Shader{};
    ShaderRecord r;
    r.program = std::move(program);
    r.name = label;
    r.internal = internal;
    // The header's declarations are included so that gm_Matrices and gm_BaseTexture can be found
    // by name like the shader's own uniforms.
    r.declared = gpu_detail::parse_uniform_declarations(shader_standard_header(true));
    for (auto source : {vertex_source, fragment_source}) {
        for (auto& d : gpu_detail::parse_uniform_declarations(source)) r.declared.push_back(std::move(d));
    }
    read_active_uniforms(r);
    assign_sampler_units(r);
    if (internal) ++g_internal_shaders;
    return Shader(g_shaders.add(std::move(r)));
}

// The uniform a handle names, with its shader; nullptr when optimised away or stale.
struct Resolved {
    // Both pointers last only as long as the shader does, so a Resolved is used within one call
    // and not stored. index lets set_elements recognise gm_Matrices.
    ShaderRecord* shader = nullptr;
    ActiveUniform* uniform = nullptr;
    int index = -1;
};
Resolved resolve(Uniform u) {
    const UniformRecord* ur = g_uniforms.get(u.id);
    // A negative index is a uniform that was declared but optimised away: its handle is valid and
    // setting it does nothing.
    if (ur == nullptr || ur->active < 0) return {};
    ShaderRecord* sr = g_shaders.get(ur->shader);
    if (sr == nullptr) return {};
    return {sr, &sr->active[static_cast<std::size_t>(ur->active)], ur->active};
}

// Uploads the first count elements of what the uniform holds.
void upload(GLuint program, const ActiveUniform& u, GLsizei count) {
    // The glProgramUniform calls name their program, so it need not be in use and the record of
    // bindings is not disturbed.
    const GLint at = u.location;
    if (u.type == GL_FLOAT_MAT4) {
        // GL_FALSE sends the matrices as they lie in memory, each run of four floats being one
        // column to GLSL.
        glProgramUniformMatrix4fv(program, at, count, GL_FALSE, u.floats.data());
    } else if (!u.floats.empty()) {
        const GLfloat* v = u.floats.data();
        switch (u.components) {
            case 1:
                glProgramUniform1fv(program, at, count, v);
                break;
            case 2:
                glProgramUniform2fv(program, at, count, v);
                break;
            case 3:
                glProgramUniform3fv(program, at, count, v);
                break;
            default:
                glProgramUniform4fv(program, at, count, v);
                break;
        }
    } else {
        // Bool uniforms take integers too: GL reads 0 as false and anything else as true.
        const GLint* v = u.ints.data();
        switch (u.components) {
            case 1:
                glProgramUniform1iv(program, at, count, v);
                break;
            case 2:
                glProgramUniform2iv(program, at, count, v);
                break;
            case 3:
                glProgramUniform3iv(program, at, count, v);
                break;
            default:
                glProgramUniform4iv(program, at, count, v);
                break;
        }
    }
}

// Bits, not values: 0 and -0 differ, and a NaN equals itself.
template <class T>
bool same_bits(T a, T b) {
    // GLfloat and GLint are both 32 bits wide, which the bit_cast below relies on.
    static_assert(sizeof(T) == sizeof(std::uint32_t));
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// Writes value_of(i) into the held values [0, end) and reports whether any changed.
template <class T, class ValueOf>
bool hold(std::vector<T>& held, std::size_t end, ValueOf value_of) {
    bool changed = false;
    for (std::size_t i = 0; i < end; ++i) {
        // Read before held[i] is written, since value_of may return the held value itself, as it
        // does in set_components. The loop goes on after the first difference because every value
        // must be stored.
        const T v = value_of(i);
        if (!same_bits(held[i], v)) {
            held[i] = v;
            changed = true;
        }
    }
    return changed;
}

// Sets the first count elements to value_of(component index), uploading them unless GL holds them.
template <class ValueOf>
void set_elements(const Resolved& r, int count, ValueOf value_of) {
    // count must not exceed the uniform's size: the held vector is exactly that long, and the
    // callers do the limiting.
    ActiveUniform& u = *r.uniform;
    // gm_Matrices written by hand no longer holds the products of the current matrices.
    if (r.index == r.shader->matrices) r.shader->matrices_known = false;
    const auto end = static_cast<std::size_t>(count * u.components);
    // Elements past known must be sent even if they match the held zeros. With known at 2, setting
    // 3 elements uploads whatever their values are.
    bool changed = count > u.known;
    if (!u.floats.empty()) {
        // The |= always runs hold, where || would skip storing the values once changed is true.
        changed |= hold(u.floats, end, [&](std::size_t i) { return static_cast<GLfloat>(value_of(i)); });
    } else {
        changed |= hold(u.ints, end, [&](std::size_t i) { return static_cast<GLint>(value_of(i)); });
    }
    if (!changed) return;
    // A shorter upload leaves later elements as they were in GL: after 4 elements, setting 2 keeps
    // known at 4.
    u.known = std::max(u.known, count);
    upload(r.shader->program.get(), u, count);
}

// The element count an array upload of n values fills: the last element may be partly given, and
// values beyond the array are dropped.
int elements_for(const ActiveUniform& u, std::size_t n) {
    const auto c = static_cast<std::size_t>(u.components);
    // The division rounds up. For a vec3[4], 7 values fill 3 elements, and 20 values would fill 7
    // but are held to 4.
    return static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(u.size), (n + c - 1) / c));
}

// Sets components [0, n) of a plain uniform; the rest keep their value.
void set_components(Uniform uniform, const double* values, int n) {
    const Resolved r = resolve(uniform);
    if (r.uniform == nullptr) return;
    ActiveUniform& u = *r.uniform;
    const int c = u.components;
    // Stops matrices, and types with no held values, before the vectors are indexed.
    if (c > 4 || (!is_float_type(u.type) && !is_int_type(u.type))) return;
    // Surplus values are dropped: four values given to a vec2 set its two components.
    n = std::min(n, c);
    if (n < c && u.known == 0) {
        // The components not given keep what GL holds, so GL is asked once.
        if (!u.floats.empty()) glGetUniformfv(r.shader->program.get(), u.location, u.floats.data());
        if (!u.ints.empty()) glGetUniformiv(r.shader->program.get(), u.location, u.ints.data());
        // The query reads the one element at the location, so for an array only the first counts
        // as known.
        u.known = 1;
    }
    const bool to_float = !u.floats.empty();
    set_elements(r, 1, [&](std::size_t i) -> double {
        // Components not given are handed back as held. A float or an int goes through double and
        // back unchanged, so they do not count as a change.
        if (i >= static_cast<std::size_t>(n)) return to_float ? u.floats[i] : u.ints[i];
        // Converted here because set_elements casts straight to GLint, which needs a value already
        // in range.
        return to_float ? values[i] : to_uniform_int(values[i]);
    });
}

}  // namespace

std::string shader_standard_header(bool fragment_stage) {
    // The MATRIX_ numbers are indexes into gm_Matrices and must match the order that send_matrices
    // uploads.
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
    if (fragment_stage) h += "layout(location = 0) out vec4 gm_FragColor;\n";
    // Keeps the line numbers of compile errors those of the source itself.
    h += "#line 1\n";
    return h;
}

Shader shader_create(std::string_view name, std::string_view vertex_source,
                     std::string_view fragment_source) {
    return build(name, vertex_source, fragment_source, false);
}

// Internal shaders are refused, so the default one cannot be deleted through this call. If the
// shader is current, draws fall back to the default. Its uniform and sampler handles go dead,
// because its id is never given out again.
void shader_delete(Shader shader) {
    ShaderRecord* r = g_shaders.get(shader.id);
    if (r == nullptr || r->internal) return;
    if (g_current == shader) g_current = Shader{};
    g_shaders.remove(shader.id);
}

bool shader_exists(Shader shader) {
    const ShaderRecord* r = g_shaders.get(shader.id);
    return r != nullptr && !r->internal;
}

// The search does not stop at the first match, so of several shaders with one name the latest made
// is returned: with ids 3 and 7 it is 7.
Shader shader_find(std::string_view name) {
    Shader found;
    g_shaders.for_each([&](int id, ShaderRecord& r) {
        if (!r.internal && r.name == name) found = Shader(id);
    });
    return found;
}

// An invalid, deleted or internal shader selects the default instead of leaving the previous one
// current.
void shader_set(Shader shader) {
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
    // Checked against the declarations, not the active list, so that a uniform the compiler
    // removed still gets a valid handle while a misspelt name gets an invalid one.
    const bool declared =
        std::any_of(r->declared.begin(), r->declared.end(), [&](const auto& d) { return d.name == key; });
    if (!declared) return Uniform{};
    const auto active = r->active_index.find(key);
    const int id = g_uniforms.add({shader.id, active == r->active_index.end() ? -1 : active->second});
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
    // The base texture is not in sampler_units, as its unit is fixed.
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

// A double holds any int exactly, so the plain setters of both kinds share set_components, which
// converts to the uniform's own type. An int set on a float uniform arrives as a float.
void shader_set_uniform_i(Uniform u, int x) {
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

// The uniform's type, not the caller's, decides how the values are stored. An element only partly
// given is filled up with zeros, unlike in set_components: 3 values for a vec2 array fill two
// elements, the last component being 0.
void shader_set_uniform_f_array(Uniform uniform, std::span<const double> values) {
    const Resolved r = resolve(uniform);
    if (r.uniform == nullptr || values.empty()) return;
    const ActiveUniform& u = *r.uniform;
    if (u.type == GL_FLOAT_MAT4) {
        shader_set_uniform_matrix_array(uniform, values);
    } else if (is_int_type(u.type)) {
        set_elements(r, elements_for(u, values.size()), [&](std::size_t i) -> double {
            return i < values.size() ? to_uniform_int(values[i]) : 0;
        });
    } else if (is_float_type(u.type)) {
        set_elements(r, elements_for(u, values.size()),
                     [&](std::size_t i) { return i < values.size() ? values[i] : 0.0; });
    }
}

void shader_set_uniform_i_array(Uniform uniform, std::span<const int> values) {
    const Resolved r = resolve(uniform);
    if (r.uniform == nullptr || values.empty()) return;
    const ActiveUniform& u = *r.uniform;
    // A matrix uniform is left alone here, whereas the float version passes it on.
    if (!is_float_type(u.type) && !is_int_type(u.type)) return;
    set_elements(r, elements_for(u, values.size()),
                 [&](std::size_t i) -> double { return i < values.size() ? values[i] : 0; });
}

void shader_set_uniform_matrix_array(Uniform uniform, std::span<const double> values) {
    const Resolved r = resolve(uniform);
    if (r.uniform == nullptr || r.uniform->type != GL_FLOAT_MAT4) return;
    // Rounds down, unlike elements_for: only whole matrices are taken, so 40 values set 2 and the
    // last 8 are dropped.
    const int count = static_cast<int>(
        std::min<std::size_t>(static_cast<std::size_t>(r.uniform->size), values.size() / 16));
    if (count == 0) return;
    set_elements(r, count, [&](std::size_t i) { return values[i]; });
}

// Only records the texture; prepare_program binds it at the next draw with this shader. The shader
// need not be current, and the setting lasts until it is replaced or the shader is deleted.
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
    // Built as internal, which hides it from lookup, deletion and the live count. If the build
    // fails, g_default is invalid and prepare_program returns false when no other shader is set.
    g_default = build("default", kDefaultVertex, kDefaultFragment, true);
}

namespace {

// gm_Matrices from the current matrices, unless it holds their products already.
void send_matrices(ShaderRecord& r) {
    const Matrix world = matrix_get(matrix_world);
    const Matrix view = matrix_get(matrix_view);
    const Matrix projection = matrix_get(matrix_projection);
    const Matrix* from[3] = {&world, &view, &projection};
    // While matrices_known is false the loop does not run, and the products are computed afresh.
    bool same = r.matrices_known;
    for (int m = 0; m < 3 && same; ++m)
        same = std::memcmp(from[m]->data(), r.matrices_from[m].data(), sizeof(Matrix)) == 0;
    if (same) return;
    const Matrix world_view = matrix_multiply(world, view);
    const Matrix world_view_projection = matrix_multiply(world_view, projection);
    // The order of the MATRIX_ numbers in the standard header.
    const Matrix* order[5] = {&view, &projection, &world, &world_view, &world_view_projection};
    const Resolved matrices{&r, &r.active[static_cast<std::size_t>(r.matrices)], r.matrices};
    // The linker may shorten the array to the highest index in use, so size can be below 5. For
    // component 70, i / 16 picks matrix 4 and i % 16 its value 6.
    set_elements(matrices, std::min(matrices.uniform->size, 5),
                 [&](std::size_t i) { return (*order[i / 16])[i % 16]; });
    for (int m = 0; m < 3; ++m) r.matrices_from[m] = *from[m];
    // Must follow set_elements, which clears this flag whenever gm_Matrices is written.
    r.matrices_known = true;
}

}  // namespace

bool prepare_program(Texture base_texture) {
    ShaderRecord* r = g_shaders.get(g_current.id);
    // Reached when no shader is set, as an invalid id finds no record.
    if (r == nullptr) r = g_shaders.get(g_default.id);
    if (r == nullptr) return false;
    use_program(r->program.get());
    if (r->matrices >= 0) send_matrices(*r);
    // The draw's own texture replaces whatever texture_set_stage put on unit 0.
    r->stages[0] = base_texture;
    // Names are looked up again for each draw, so a stage whose texture has been freed samples
    // white. bind_texture_unit makes no GL call for those already bound.
    for (std::size_t unit = 0; unit < r->stages.size(); ++unit)
        bind_texture_unit(static_cast<GLuint>(unit), texture_gl_name(r->stages[unit]));
    bind_samplers(static_cast<int>(r->stages.size()));
    return true;
}

// Clearing g_shaders deletes the GL programs, so the context must still be current. The registries
// keep their ids used, so handles from before stay dead after a new context is opened.
void free_all_shaders() {
    g_shaders.clear();
    g_uniforms.clear();
    g_samplers.clear();
    g_internal_shaders = 0;
    g_current = Shader{};
    g_default = Shader{};
}

}  // namespace gpu_detail
}  // namespace rt
