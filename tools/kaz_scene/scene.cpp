/*
 * Draws one frame from resources that live only for that call. Geometry goes through add_quad and
 * add_vertex into two vertex buffers that share one format and one shader; the floor takes its
 * pattern from a small sprite drawn at run time, the cube its colours from its vertices. The
 * camera is bound to view 0 and applied before the two submits, the caption follows with depth
 * off, and everything is released after the frame ends.
 */
#include "tools/kaz_scene/scene.h"

#include <array>
#include <vector>

#include <kaz/runtime/gpu/gpu.h>

namespace kaz_scene {
namespace {

// lightDirection points the way the light travels, hence the minus before the dot product. Shade
// runs from 0.35 for faces turned away to 1.0 for faces met head on. With (0.5, 0.8, -1.0), of
// length about 1.375, an upward face gets 0.35 + 0.65 * 0.727, about 0.82. The normal has w = 0 so
// that the world matrix's translation does not move it.
constexpr const char* kVertex = R"(
in vec3 in_Position;
in vec3 in_Normal;
in vec2 in_TextureCoord;
in vec4 in_Colour;
out vec4 v_vColour;
out vec2 v_vTexcoord;
uniform vec3 lightDirection;
void main() {
    vec3 n = normalize((gm_Matrices[MATRIX_WORLD] * vec4(in_Normal, 0.0)).xyz);
    float shade = 0.35 + 0.65 * max(0.0, -dot(n, normalize(lightDirection)));
    v_vColour = vec4(in_Colour.rgb * shade, in_Colour.a);
    v_vTexcoord = in_TextureCoord;
    gl_Position = gm_Matrices[MATRIX_WORLD_VIEW_PROJECTION] * vec4(in_Position, 1.0);
}
)";
constexpr const char* kFragment = R"(
in vec4 v_vColour;
in vec2 v_vTexcoord;
void main() { gm_FragColor = v_vColour * texture(gm_BaseTexture, v_vTexcoord); }
)";

using Vec3 = std::array<double, 3>;

// u and v reach from the centre to the edges, so a length of 30 makes a side of 60. Winding
// follows u and v, not the normal: opposite cube faces share both and wind the same way in space,
// which matters if culling is turned on.
struct Face {
    Vec3 normal, u, v;  // u and v span the face
    int colour;
};

// The calls must keep the order in which draw_test_scene adds the elements to the vertex format.
void add_vertex(rt::VertexBuffer vb, const Vec3& p, const Vec3& n, double tu, double tv, int colour) {
    rt::vertex_position_3d(vb, p[0], p[1], p[2]);
    rt::vertex_normal(vb, n[0], n[1], n[2]);
    rt::vertex_texcoord(vb, tu, tv);
    rt::vertex_colour(vb, colour, 1.0);
}

// A quad centred at c, spanned by u and v, as two triangles.
void add_quad(rt::VertexBuffer vb, const Vec3& c, const Face& f, double repeat) {
    const auto corner = [&](double a, double b) {
        return Vec3{c[0] + a * f.u[0] + b * f.v[0], c[1] + a * f.u[1] + b * f.v[1],
                    c[2] + a * f.u[2] + b * f.v[2]};
    };
    // Texture coordinates run from 0 to repeat. The floor's 8 lays eight copies over 400 units, 50
    // units each, and needs texture repeat to be on.
    const double r = repeat;
    add_vertex(vb, corner(-1, -1), f.normal, 0, 0, f.colour);
    add_vertex(vb, corner(1, -1), f.normal, r, 0, f.colour);
    add_vertex(vb, corner(1, 1), f.normal, r, r, f.colour);
    add_vertex(vb, corner(-1, -1), f.normal, 0, 0, f.colour);
    add_vertex(vb, corner(1, 1), f.normal, r, r, f.colour);
    add_vertex(vb, corner(-1, 1), f.normal, 0, r, f.colour);
}

// The sprite goes on being used after the surface is freed, so it must be made before that.
rt::Sprite make_checker() {
    const rt::Surface s = rt::surface_create(16, 16);
    rt::surface_set_target(s);
    rt::draw_clear(rt::make_colour_rgb(90, 90, 100));
    rt::draw_set_colour(rt::make_colour_rgb(200, 200, 210));
    rt::draw_rectangle(0, 0, 7, 7, false);
    rt::draw_rectangle(8, 8, 15, 15, false);
    // The draw colour is shared state; white here keeps the checker's grey out of the caption
    // drawn later.
    rt::draw_set_colour(rt::c_white);
    rt::surface_reset_target();
    const rt::Sprite sprite = rt::sprite_create_from_surface(s, 0, 0, 16, 16, false, false, 0, 0);
    rt::surface_free(s);
    return sprite;
}

}  // namespace

bool draw_test_scene() {
    const rt::Shader shader = rt::shader_create("sh_scene", kVertex, kFragment);
    // The shader is made first, so this return leaves no buffers, sprite or camera to release.
    if (!shader.valid()) return false;
    rt::vertex_format_begin();
    rt::vertex_format_add_position_3d();
    rt::vertex_format_add_normal();
    rt::vertex_format_add_texcoord();
    rt::vertex_format_add_colour();
    const rt::VertexFormat format = rt::vertex_format_end();

    const rt::VertexBuffer floor = rt::vertex_create_buffer();
    rt::vertex_begin(floor, format);
    add_quad(floor, {0, 0, 0}, {{0, 0, 1}, {200, 0, 0}, {0, 200, 0}, rt::c_white}, 8);
    rt::vertex_end(floor);
    rt::vertex_freeze(floor);

    const rt::VertexBuffer cube = rt::vertex_create_buffer();
    rt::vertex_begin(cube, format);
    const Face faces[] = {
        {{1, 0, 0}, {0, 30, 0}, {0, 0, 30}, rt::c_red},  {{-1, 0, 0}, {0, 30, 0}, {0, 0, 30}, rt::c_aqua},
        {{0, 1, 0}, {30, 0, 0}, {0, 0, 30}, rt::c_lime}, {{0, -1, 0}, {30, 0, 0}, {0, 0, 30}, rt::c_fuchsia},
        {{0, 0, 1}, {30, 0, 0}, {0, 30, 0}, rt::c_blue}, {{0, 0, -1}, {30, 0, 0}, {0, 30, 0}, rt::c_yellow},
    };
    // Pushing each face 30 along its normal, with half sides of 30, closes a cube from -30 to 30
    // around the origin.
    for (const Face& f : faces) add_quad(cube, {30 * f.normal[0], 30 * f.normal[1], 30 * f.normal[2]}, f, 1);
    rt::vertex_end(cube);

    const rt::Sprite checker = make_checker();

    // The camera as the game sets one up: negated field of view and aspect.
    const rt::Camera camera = rt::camera_create();
    // The cast keeps the fraction: 1280 by 720 gives 1.78, where integer division would give 1.
    const double aspect = static_cast<double>(rt::window_get_width()) / rt::window_get_height();
    rt::camera_set_proj_mat(camera, rt::matrix_build_projection_perspective_fov(-60, -aspect, 1, 32000));
    rt::camera_set_view_mat(camera, rt::matrix_build_lookat(-160, -120, 110, 0, 0, 20, 0, 0, 1));
    rt::view_set_enabled(true);
    rt::view_set_visible(0, true);
    rt::view_set_camera(0, camera);

    rt::gpu_begin_frame(rt::make_colour_rgb(40, 60, 90));
    rt::view_apply(0);
    rt::gpu_set_ztestenable(true);
    rt::gpu_set_zwriteenable(true);
    rt::gpu_set_texrepeat(true);
    rt::shader_set(shader);
    rt::shader_set_uniform_f(rt::shader_get_uniform(shader, "lightDirection"), 0.5, 0.8, -1.0);
    rt::matrix_set(rt::matrix_world, rt::matrix_build_identity());
    rt::vertex_submit(floor, rt::pr_trianglelist, rt::sprite_get_texture(checker, 0));
    // Raising the cube by its half side of 30 rests it on the floor at z = 0; the 25 degree turn
    // about z shows two of its sides at different shades.
    rt::matrix_set(rt::matrix_world, rt::matrix_build(0, 0, 30, 0, 0, 25, 1, 1, 1));
    rt::vertex_submit(cube, rt::pr_trianglelist, rt::no_texture);
    rt::shader_reset();

    // With depth testing off, the caption cannot be hidden by depths the scene left behind.
    rt::gpu_set_ztestenable(false);
    rt::gpu_set_zwriteenable(false);
    rt::gpu_begin_gui();
    rt::draw_text(10, 0, "kaz_scene: OpenGL 4.5 test scene");
    rt::draw_text(10, 20, "floor: repeated checker texture\ncube: six colours, lit from one side");
    rt::gpu_end_gui();
    rt::gpu_end_frame();

    rt::camera_destroy(camera);
    rt::sprite_delete(checker);
    rt::vertex_delete_buffer(floor);
    rt::vertex_delete_buffer(cube);
    rt::vertex_format_delete(format);
    rt::shader_delete(shader);
    return true;
}

}  // namespace kaz_scene
