// The outline shader: faces turned away from the camera are pushed out and drawn in the outline
// colour, which shows as a ring around the silhouette.
#include <cmath>

#include <kaz/model/draw.h>
#include <kaz/model/globals.h>
#include <kaz/model/light.h>
#include <kaz/runtime/gpu/state.h>
#include <kaz/runtime/matrices.h>
#include "tests/model/draw_scene.h"

namespace kaz_test {
namespace {

constexpr double kPi = 3.14159265358979;

// A unit sphere at the origin; each triangle carries its face normal as the hard normal.
std::vector<Vertex> sphere(int slices, int stacks) {
    auto point = [&](int i, int j) {
        const double theta = kPi * j / stacks, phi = 2 * kPi * i / slices;
        return std::array<float, 3>{static_cast<float>(std::sin(theta) * std::cos(phi)),
                                    static_cast<float>(std::sin(theta) * std::sin(phi)),
                                    static_cast<float>(std::cos(theta))};
    };
    std::vector<Vertex> vertices;
    auto triangle = [&](std::array<float, 3> a, std::array<float, 3> b, std::array<float, 3> c) {
        const float ux = b[0] - a[0], uy = b[1] - a[1], uz = b[2] - a[2];
        const float vx = c[0] - a[0], vy = c[1] - a[1], vz = c[2] - a[2];
        float nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
        const float len = std::sqrt(nx * nx + ny * ny + nz * nz);
        if (len == 0) return;
        nx /= len, ny /= len, nz /= len;
        // Outward: the centroid lies on the outer side.
        if (nx * (a[0] + b[0] + c[0]) + ny * (a[1] + b[1] + c[1]) + nz * (a[2] + b[2] + c[2]) < 0) {
            nx = -nx, ny = -ny, nz = -nz;
        }
        const auto byte = [](float x) { return static_cast<int>(std::lround((x + 1) / 2 * 255)); };
        for (const auto& p : {a, b, c}) {
            Vertex v;
            v.position = p;
            v.normal = p;
            v.colour = {byte(nx), byte(ny), byte(nz), 255};
            vertices.push_back(v);
        }
    };
    for (int i = 0; i < slices; ++i) {
        for (int j = 0; j < stacks; ++j) {
            triangle(point(i, j), point(i + 1, j), point(i + 1, j + 1));
            triangle(point(i, j), point(i + 1, j + 1), point(i, j + 1));
        }
    }
    return vertices;
}

class OutlineTest : public DrawTest {
  protected:
    void look_from_minus_z() {
        rt::matrix_set(rt::matrix_view, rt::matrix_build_lookat(0, 0, -4, 0, 0, 0, 0, 1, 0));
        rt::matrix_set(rt::matrix_projection,
                       rt::matrix_build_projection_perspective_fov(-40, -4.0 / 3, 0.1, 100));
        rt::gpu_set_ztestenable(true);
        rt::gpu_set_zwriteenable(true);
    }
    static bool is(const std::array<int, 4>& p, int r, int g, int b) {
        return std::abs(p[0] - r) <= 3 && std::abs(p[1] - g) <= 3 && std::abs(p[2] - b) <= 3;
    }
};

TEST_F(OutlineTest, RingAroundASphere) {
    look_from_minus_z();
    KAZ_ambientColor = {0.5, 0.5, 0.5};
    MaterialRow m = material_of_type(3);
    m.outlineThickness = 4;  // divided by the window width
    m.outlineColour = {0, 1, 0};
    const int model = make_model({m}, {{sphere(48, 24), 0, solid_texture(255, 0, 0)}});
    kaz_model_draw(model);

    // Along the middle row from the centre out: the lit red sphere, then the green ring, then black.
    int x = 512;
    ASSERT_TRUE(is(pixel(x, 384), 128, 0, 0));
    while (x < 1023 && is(pixel(x, 384), 128, 0, 0)) ++x;
    const int ringStart = x;
    while (x < 1023 && is(pixel(x, 384), 0, 255, 0)) ++x;
    const int ringWidth = x - ringStart;
    EXPECT_GE(ringWidth, 3);
    EXPECT_LE(ringWidth, 20);
    EXPECT_TRUE(is(pixel(x + 1, 384), 0, 0, 0));
    // The sphere's screen radius is about 384 x tan(asin(1/4)) / tan(20 degrees), 272 pixels.
    EXPECT_NEAR(ringStart - 512, 272, 6);
}

TEST_F(OutlineTest, NoRingWithoutThickness) {
    look_from_minus_z();
    KAZ_ambientColor = {0.5, 0.5, 0.5};
    MaterialRow m = material_of_type(3);
    m.outlineColour = {0, 1, 0};
    const int model = make_model({m}, {{sphere(48, 24), 0, solid_texture(255, 0, 0)}});
    kaz_model_draw(model);
    int x = 512;
    while (x < 1023 && is(pixel(x, 384), 128, 0, 0)) ++x;
    // The pushed faces lie hidden behind the front ones; at most an edge pixel shows.
    EXPECT_FALSE(is(pixel(x + 1, 384), 0, 255, 0));
}

TEST_F(OutlineTest, FacesTurnedAwayAreOutlineColoured) {
    // A square whose hard normal points away from the camera is drawn in the outline colour only.
    MaterialRow m = material_of_type(3);
    m.outlineColour = {0.25, 0.5, 1};
    KAZ_ambientColor = {1, 1, 1};
    Vertex v = facing_vertex(3);
    v.colour = {128, 128, 255, 255};
    const int model = make_model({m}, {{centre_quad(0.2f, v), 0, solid_texture(255, 0, 0)}});
    kaz_model_draw(model);
    expect_rgb(centre_pixel(), 0.25, 0.5, 1);
}

}  // namespace
}  // namespace kaz_test
