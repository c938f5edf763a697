#pragma once
// Pixel tests of the model shaders: small models built in code, drawn headless into the application
// surface with identity matrices (positions are clip coordinates; the camera sits at the origin and
// a surface at z = 0.5 faces it with normal (0, 0, -1)), then read back.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include <kaz/model/model_record.h>
#include "tests/support/temp_dirs.h"

namespace kaz_test {

// One KAZ_format vertex. `colour` is the first colour attribute: a colour (types 0, 1, 4), the
// tangent (types 2, 5) or the hard normal (type 3), as bytes.
struct Vertex {
    std::array<float, 3> position{0, 0, 0.5f};
    std::array<float, 3> normal{0, 0, -1};
    std::array<float, 2> uv{0, 0};
    std::array<int, 4> colour{255, 255, 255, 255};
    std::array<int, 4> bones{0, 0, 0, 0};
    std::array<int, 4> weights{255, 0, 0, 0};
};

// The colour attribute bytes that a vertex of this material type needs to face the camera: white,
// the tangent (1, 0, 0) with a positive bitangent sign, or the hard normal (0, 0, -1).
std::array<int, 4> facing_colour(int type);
// A vertex of the material type facing the camera at z = 0.5.
Vertex facing_vertex(int type);

// Two triangles covering x0..x1, y0..y1 (clip units) at the prototype's depth, uv 0..1 over it.
std::vector<Vertex> quad(float x0, float y0, float x1, float y1, const Vertex& prototype);
// A square of half-width h around the picture's centre.
std::vector<Vertex> centre_quad(float h, const Vertex& prototype);

struct Submodel {
    std::vector<Vertex> vertices;
    int material = 0;   // row; -1 for none
    int texture = 0;    // TexDefault
    int normalMap = 7;  // NomDefault
    double visible = 1;
};

// A loaded record made in code. Material rows -1 leave matInd short, as the reader does.
int make_model(std::vector<MaterialRow> materials, const std::vector<Submodel>& submodels);
MaterialRow material_of_type(int type);

// A registered w x 1 texture, one RGBA colour per column.
int texture_of_columns(const std::vector<std::array<int, 4>>& columns);
int solid_texture(int r, int g, int b, int a = 255);

std::array<int, 4> pixel(int x, int y);
inline std::array<int, 4> centre_pixel() {
    return pixel(512, 384);
}

// The fixture: a fresh kaz_init, no lights, ambient black, the frame cleared to black.
class DrawTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    // Starts a new frame (black, depth 1) with identity matrices.
    void clear_frame();

    std::unique_ptr<TempDirs> dirs_;
};

// Expects each of r, g, b within `levels` of the expected 0..1 values times 255.
void expect_rgb(const std::array<int, 4>& got, double r, double g, double b, int levels = 3);

}  // namespace kaz_test
