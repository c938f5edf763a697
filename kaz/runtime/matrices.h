#pragma once
// The runtime's matrix built-ins and its three current matrices (world, view, projection).
// Matrices are 16 values; points transform as row vectors (p' = p * M), the translation in elements
// 12 to 14. The runtime holds matrices in single precision, so every matrix it gives back (built,
// multiplied or read) is rounded to float. Drawing reads the current matrices from here.
#include <array>
#include <span>

namespace rt {

using Matrix = std::array<double, 16>;

enum class MatrixType { view = 0, projection = 1, world = 2 };
inline constexpr MatrixType matrix_view = MatrixType::view;
inline constexpr MatrixType matrix_projection = MatrixType::projection;
inline constexpr MatrixType matrix_world = MatrixType::world;

Matrix matrix_build_identity();
// Scale first, then the rotation that turns a row vector by -ay about y, then -ax about x, then -az
// about z (angles in degrees, each right-handed), then the translation.
Matrix matrix_build(double x, double y, double z, double ax, double ay, double az, double sx, double sy,
                    double sz);
// a * b: applied to a row vector, a acts first. Reads the first 16 entries of each.
Matrix matrix_multiply(std::span<const double> a, std::span<const double> b);
// A left-handed view matrix: the camera at "from" looks toward "to" with "up" above.
Matrix matrix_build_lookat(double xfrom, double yfrom, double zfrom, double xto, double yto, double zto,
                           double xup, double yup, double zup);
// A left-handed perspective projection with depth 0 at znear and 1 at zfar (fov in degrees, vertical).
Matrix matrix_build_projection_perspective_fov(double fov_y, double aspect, double znear, double zfar);
Matrix matrix_build_projection_ortho(double width, double height, double znear, double zfar);
// p * M for a point (w = 1), giving x, y, z, w.
std::array<double, 4> matrix_transform_vertex(std::span<const double> m, double x, double y, double z,
                                              double w = 1.0);

Matrix matrix_get(MatrixType type);
// Reads the first 16 entries; shorter input leaves the matrix unchanged.
void matrix_set(MatrixType type, std::span<const double> m);

// World * view * projection and its parts as floats, for the shaders.
std::array<float, 16> matrix_as_floats(std::span<const double> m);

}  // namespace rt
