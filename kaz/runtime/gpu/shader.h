#pragma once
// Shaders, uniforms and sampler stages.
//
// THE STANDARD HEADER. shader_create puts this text in front of each stage's source (a #version line
// opening the source is dropped; the source must not redeclare any gm_ name):
//
//   #version 450 core
//   #define MATRIX_VIEW 0
//   #define MATRIX_PROJECTION 1
//   #define MATRIX_WORLD 2
//   #define MATRIX_WORLD_VIEW 3
//   #define MATRIX_WORLD_VIEW_PROJECTION 4
//   #define MATRICES_MAX 5
//   #define texture2D texture
//   uniform mat4 gm_Matrices[MATRICES_MAX];
//   uniform sampler2D gm_BaseTexture;
//   // vertex stage only:
//   #define attribute in
//   #define varying out
//   // fragment stage only:
//   #define varying in
//   layout(location = 0) out vec4 gm_FragColor;
//   #line 1
//
// Rules for the sources:
// - Write GLSL 4.50 core (`in`/`out`, texture()) or GLSL ES style (attribute, varying, texture2D are
//   mapped by the macros above). Either way the fragment colour goes to gm_FragColor (there is no
//   gl_FragColor in a core profile). Precision qualifiers are accepted and ignored.
// - The vertex stage declares the attributes it uses, by these names only:
//     in vec3 in_Position; in vec3 in_Normal; in vec2 in_TextureCoord;
//     in vec4 in_Colour; in vec4 in_Colour2; in vec4 in_Colour3;
//   (colour bytes arrive normalised to 0..1, byte k of the element in component k).
// - Matrices arrive as the runtime holds them (row vectors, translation in elements 12..14), uploaded
//   untransposed, so a point is transformed as
//     gl_Position = gm_Matrices[MATRIX_WORLD_VIEW_PROJECTION] * vec4(in_Position, 1.0);
//   and, in general, M * v in GLSL applies the row-vector matrix M to v. WORLD_VIEW is world then
//   view; WORLD_VIEW_PROJECTION is world then view then projection. Every submit draws with the
//   current matrices (a shader's products are computed again only when one of the three changed).
// - gm_BaseTexture (texture unit 0) reads the texture given to vertex_submit; with no_texture it
//   reads opaque white. v = 0 is the top row of an image or surface.
// - Every other sampler gets its own texture unit in declaration order; texture_set_stage binds it.
//
// Uniform values persist per shader until set again; a value the shader holds already (bit for bit)
// is not sent to GL again, so setting the same values before every submit costs little.
// shader_get_uniform gives a handle for every uniform the sources declare (found by reading their
// `uniform` declarations, arrays included), even one the compiler optimised away (setting that one
// does nothing); -1 for a name not declared.
// Setting through a handle always sets that uniform of its own shader, whichever shader is current.
// Values are converted to the uniform's declared type (ints to a float uniform and floats to an int
// uniform both work).
#include <span>
#include <string>
#include <string_view>

#include <kaz/runtime/gpu/handles.h>

namespace rt {

// The header text put in front of each stage.
std::string shader_standard_header(bool fragment_stage);

// Compiles and links a shader under a name (the name shader_find looks up). On a compile or link
// error the log is reported (report_error, naming the shader) and an invalid handle returned.
Shader shader_create(std::string_view name, std::string_view vertex_source, std::string_view fragment_source);
void shader_delete(Shader shader);
bool shader_exists(Shader shader);
// The shader created last under that name, or an invalid handle.
Shader shader_find(std::string_view name);

// Selects a shader for later submits; an invalid handle selects the default shader.
void shader_set(Shader shader);
// Back to the default shader (vertex colour times base texture).
void shader_reset();
// The shader set, or an invalid handle while the default shader is in use.
Shader shader_current();

Uniform shader_get_uniform(Shader shader, std::string_view name);
Sampler shader_get_sampler_index(Shader shader, std::string_view name);

// One to four values; extra components of the uniform keep their value, extra values are ignored.
void shader_set_uniform_i(Uniform uniform, int x);
void shader_set_uniform_i(Uniform uniform, int x, int y);
void shader_set_uniform_i(Uniform uniform, int x, int y, int z);
void shader_set_uniform_i(Uniform uniform, int x, int y, int z, int w);
void shader_set_uniform_f(Uniform uniform, double x);
void shader_set_uniform_f(Uniform uniform, double x, double y);
void shader_set_uniform_f(Uniform uniform, double x, double y, double z);
void shader_set_uniform_f(Uniform uniform, double x, double y, double z, double w);
// Fills the (array) uniform from its first component on: for a vec4 array, values 0-3 go to element 0,
// 4-7 to element 1, ...; a partly filled last element gets zeros; values beyond the array are ignored.
void shader_set_uniform_f_array(Uniform uniform, std::span<const double> values);
void shader_set_uniform_i_array(Uniform uniform, std::span<const int> values);
// A mat4 uniform from 16 values as the runtime holds them (same convention as gm_Matrices).
void shader_set_uniform_matrix_array(Uniform uniform, std::span<const double> values);

// Binds a texture to the sampler's stage of its shader, kept until set again (no_texture: white).
void texture_set_stage(Sampler sampler, Texture texture);

int shader_live_count();

}  // namespace rt
