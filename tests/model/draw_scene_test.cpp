// Helpers of draw_scene.h (no tests of their own).
#include <cmath>

#include <kaz/model/destroy.h>
#include <kaz/model/globals.h>
#include <kaz/model/init.h>
#include <kaz/model/light.h>
#include <kaz/model/texture_registry.h>
#include <kaz/runtime/gpu/context.h>
#include <kaz/runtime/gpu/headless.h>
#include <kaz/runtime/gpu/texture.h>
#include <kaz/runtime/gpu/vertex.h>
#include <kaz/runtime/matrices.h>
#include "tests/model/draw_scene.h"

namespace kaz_test {

// A byte b stands for 2b / 255 - 1 in directions: 255 is 1, 0 is -1, and 128 is about 0.004, as
// near to zero as a byte comes. The last byte of 255 gives the positive bitangent sign.
std::array<int, 4> facing_colour(int type) {
    if (type == 2 || type == 5) return {255, 128, 128, 255};
    if (type == 3) return {128, 128, 0, 255};
    return {255, 255, 255, 255};
}

Vertex facing_vertex(int type) {
    Vertex v;
    v.colour = facing_colour(type);
    return v;
}

// The triangles are a, b, c and a, c, d, sharing the diagonal from a to c. Corners copy everything
// but x, y and uv from the prototype, so its depth, normal, colour and bones hold for the whole
// square.
std::vector<Vertex> quad(float x0, float y0, float x1, float y1, const Vertex& prototype) {
    auto corner = [&](float x, float y, float u, float v) {
        Vertex c = prototype;
        c.position = {x, y, prototype.position[2]};
        c.uv = {u, v};
        return c;
    };
    const Vertex a = corner(x0, y0, 0, 0), b = corner(x1, y0, 1, 0);
    const Vertex c = corner(x1, y1, 1, 1), d = corner(x0, y1, 0, 1);
    return {a, b, c, a, c, d};
}

std::vector<Vertex> centre_quad(float h, const Vertex& prototype) {
    return quad(-h, -h, h, h, prototype);
}

namespace {

// The calls must keep this order and these types, as they write the attributes of KAZ_format one
// after another; a swapped pair would put bytes into the wrong attribute.
rt::VertexBuffer vertex_buffer(const std::vector<Vertex>& vertices) {
    const rt::VertexBuffer vbuff = rt::vertex_create_buffer();
    rt::vertex_begin(vbuff, KAZ_format);
    for (const Vertex& v : vertices) {
        rt::vertex_position_3d(vbuff, v.position[0], v.position[1], v.position[2]);
        rt::vertex_normal(vbuff, v.normal[0], v.normal[1], v.normal[2]);
        rt::vertex_texcoord(vbuff, v.uv[0], v.uv[1]);
        rt::vertex_ubyte4(vbuff, v.colour[0], v.colour[1], v.colour[2], v.colour[3]);
        rt::vertex_ubyte4(vbuff, v.bones[0], v.bones[1], v.bones[2], v.bones[3]);
        rt::vertex_ubyte4(vbuff, v.weights[0], v.weights[1], v.weights[2], v.weights[3]);
    }
    rt::vertex_end(vbuff);
    return vbuff;
}

// Runs on across tests, so each texture made by texture_of_columns is registered under a name of
// its own.
int textureCount = 0;

}  // namespace

// Builds the record directly, without a file. The vertex buffers belong to the record from here on
// and are released by kaz_model_destroy.
int make_model(std::vector<MaterialRow> materials, const std::vector<Submodel>& submodels) {
    const int id = kaz__model_register();
    ModelRecord& record = *kaz_model_get(id);
    record.loaded = true;
    record.name = "drawn.kaz";
    record.material = std::move(materials);
    for (std::size_t i = 0; i < submodels.size(); ++i) {
        const Submodel& s = submodels[i];
        record.vBuff.push_back(vertex_buffer(s.vertices));
        record.Visible.push_back(s.visible);
        if (s.material >= 0) {
            // Grows the list just as far as the last submodel with a material. Rows {2, -1} give
            // matInd {2}, one short, while {-1, 2} give {0, 2}, as the gap is filled with row 0.
            record.matInd.resize(i + 1, 0);
            record.matInd[i] = s.material;
        }
        record.texInd.push_back(s.texture);
        record.nomInd.push_back(s.normalMap);
    }
    return id;
}

MaterialRow material_of_type(int type) {
    MaterialRow m;
    m.name = "material";
    m.type = type;
    return m;
}

int texture_of_columns(const std::vector<std::array<int, 4>>& columns) {
    std::vector<std::uint8_t> rgba;
    for (const auto& c : columns) {
        for (const int v : c) rgba.push_back(static_cast<std::uint8_t>(v));
    }
    const rt::Sprite sprite = rt::sprite_create_from_rgba(static_cast<int>(columns.size()), 1, rgba);
    return kaz_texture_add(sprite, "test texture " + std::to_string(textureCount++), 0);
}

int solid_texture(int r, int g, int b, int a) {
    return texture_of_columns({{r, g, b, a}});
}

// Reads back the whole frame on every call, so it is slow in large loops. Rows are stored one
// after another with four bytes per pixel: (512, 384) in a frame 1024 wide starts at byte (384 *
// 1024 + 512) * 4 = 1574912. The point must lie inside the frame.
std::array<int, 4> pixel(int x, int y) {
    const std::vector<std::uint8_t> frame = rt::gpu_read_frame_rgba();
    const int width = rt::window_get_width();
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * 4;
    return {frame[at], frame[at + 1], frame[at + 2], frame[at + 3]};
}

void DrawTest::SetUp() {
    ASSERT_TRUE(rt::gpu_headless_for_test());
    dirs_ = std::make_unique<TempDirs>();
    kaz_init();
    // With no lights and black ambient a lit surface comes out black, so the colour a test sees
    // comes from what it sets up itself.
    kaz_light_clear();
    KAZ_ambientColor = {0, 0, 0};
    clear_frame();
}

void DrawTest::TearDown() {
    // A copy, because kaz_model_destroy takes ids out of KAZ_modelList and would disturb a loop
    // over the list itself.
    const std::vector<int> models = KAZ_modelList;
    for (const int model : models) kaz_model_destroy(model);
    // Has to follow the models, as textures still used by one are kept.
    kaz_texture_delete_unused();
    dirs_.reset();
}

// Also undoes matrices set by an earlier draw, so a step that moved the world leaves the next one
// at the origin.
void DrawTest::clear_frame() {
    rt::gpu_begin_frame(0);
    const rt::Matrix identity = rt::matrix_build_identity();
    rt::matrix_set(rt::matrix_world, identity);
    rt::matrix_set(rt::matrix_view, identity);
    rt::matrix_set(rt::matrix_projection, identity);
}

void expect_rgb(const std::array<int, 4>& got, double r, double g, double b, int levels) {
    const double want[3] = {r, g, b};
    for (int c = 0; c < 3; ++c) {
        // Sums above 1 are cut off as in the picture, so 1.2 expects 255. A value of 0.25 expects
        // 63.75, and with 3 levels accepts 61 to 66.
        const double expected = std::clamp(want[c], 0.0, 1.0) * 255.0;
        EXPECT_NEAR(got[c], expected, levels)
            << "channel " << c << " of (" << got[0] << ", " << got[1] << ", " << got[2] << ")";
    }
}

}  // namespace kaz_test
