#pragma once
// A fixture for tests that draw: the process's one headless context, reset to the default state
// before each test, plus small helpers to draw and read back.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <ostream>

#include <kaz/runtime/gpu/gpu.h>
#include <kaz/runtime/report.h>

namespace kaz_test {

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const Rgba&, const Rgba&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Rgba& c) {
        return os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
    }
};

inline Rgba pixel(rt::Surface s, int x, int y) {
    const auto p = rt::surface_get_pixel(s, x, y);
    return {p[0], p[1], p[2], p[3]};
}

// Within tol per channel (rasterisers may round differently by one step).
inline ::testing::AssertionResult near(const Rgba& actual, const Rgba& expected, int tol = 2) {
    if (std::abs(actual.r - expected.r) <= tol && std::abs(actual.g - expected.g) <= tol &&
        std::abs(actual.b - expected.b) <= tol && std::abs(actual.a - expected.a) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not within " << tol << " of " << expected;
}

class GpuTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(rt::gpu_headless_for_test()); }
    void TearDown() override { rt::gpu_reset_state(); }
};

// A width by height surface as the target, cleared to transparent black and drawn in its pixels
// (y down).
template <int Width, int Height>
class SurfaceTargetTest : public GpuTest {
  protected:
    void SetUp() override {
        GpuTest::SetUp();
        target = rt::surface_create(Width, Height);
        rt::surface_set_target(target);
        rt::draw_clear_alpha(rt::c_black, 0);
    }
    void TearDown() override {
        rt::surface_reset_target();
        rt::surface_free(target);
        GpuTest::TearDown();
    }
    rt::Surface target;
};

// A format of position 3d and colour, for drawing flat triangles.
inline rt::VertexFormat flat_format() {
    static rt::VertexFormat format = [] {
        rt::vertex_format_begin();
        rt::vertex_format_add_position_3d();
        rt::vertex_format_add_colour();
        return rt::vertex_format_end();
    }();
    return format;
}

struct Corner {
    double x, y, z;
};

// Draws one triangle of one colour with the default shader and the current matrices.
inline void draw_flat_triangle(std::initializer_list<Corner> corners, int colour, double alpha = 1.0) {
    const rt::VertexBuffer vb = rt::vertex_create_buffer();
    rt::vertex_begin(vb, flat_format());
    for (const Corner& c : corners) {
        rt::vertex_position_3d(vb, c.x, c.y, c.z);
        rt::vertex_colour(vb, colour, alpha);
    }
    rt::vertex_end(vb);
    rt::vertex_submit(vb, rt::pr_trianglelist, rt::no_texture);
    rt::vertex_delete_buffer(vb);
}

}  // namespace kaz_test
