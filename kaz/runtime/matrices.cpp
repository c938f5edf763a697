/*
 * Builds and combines 4x4 matrices stored as 16 doubles, row by row, for row vectors: a point
 * multiplies from the left and translation sits in elements 12 to 14. Sums are done in doubles,
 * but matrices that are built, multiplied or set as current are rounded to single precision. The
 * current matrix of each MatrixType is held here and starts as identity.
 */
#include <kaz/runtime/matrices.h>

#include <cmath>

namespace rt {
namespace {

Matrix g_current[3] = {matrix_build_identity(), matrix_build_identity(), matrix_build_identity()};

// Keeps the type double but gives each element a float's value, so 0.1 becomes about
// 0.10000000149.
Matrix rounded(const Matrix& m) {
    Matrix r;
    for (int i = 0; i < 16; ++i) r[i] = static_cast<double>(static_cast<float>(m[i]));
    return r;
}

// With row vectors, a is applied first, then b.
Matrix product(const Matrix& a, const Matrix& b) {
    Matrix r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double s = 0.0;
            for (int k = 0; k < 4; ++k) s += a[i * 4 + k] * b[k * 4 + j];
            r[i * 4 + j] = s;
        }
    return r;
}

// Trigonometry in single precision, as the runtime builds its matrices.
float fsin(double degrees) {
    return std::sin(static_cast<float>(degrees * 3.14159265358979 / 180.0));
}
float fcos(double degrees) {
    return std::cos(static_cast<float>(degrees * 3.14159265358979 / 180.0));
}

}  // namespace

Matrix matrix_build_identity() {
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

// Scales, then turns about y, x and z, then moves. The angles are negated: with az = 90, szr is -1
// and the point (1, 0, 0) goes to about (0, -1, 0).
Matrix matrix_build(double x, double y, double z, double ax, double ay, double az, double sx, double sy,
                    double sz) {
    const double cx = fcos(-ax), sxr = fsin(-ax);
    const double cy = fcos(-ay), syr = fsin(-ay);
    const double cz = fcos(-az), szr = fsin(-az);
    const Matrix scale = {sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, sz, 0, 0, 0, 0, 1};
    const Matrix roty = {cy, 0, -syr, 0, 0, 1, 0, 0, syr, 0, cy, 0, 0, 0, 0, 1};
    const Matrix rotx = {1, 0, 0, 0, 0, cx, sxr, 0, 0, -sxr, cx, 0, 0, 0, 0, 1};
    const Matrix rotz = {cz, szr, 0, 0, -szr, cz, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    Matrix m = product(product(product(scale, roty), rotx), rotz);
    // The product's last row is still 0, 0, 0, 1, so writing it equals multiplying by a
    // translation last, untouched by scale or rotation.
    m[12] = x;
    m[13] = y;
    m[14] = z;
    return rounded(m);
}

Matrix matrix_multiply(std::span<const double> a, std::span<const double> b) {
    Matrix ma{}, mb{};
    for (std::size_t i = 0; i < 16; ++i) {
        // Missing elements count as 0 and those past the sixteenth are ignored.
        ma[i] = i < a.size() ? a[i] : 0.0;
        mb[i] = i < b.size() ? b[i] : 0.0;
    }
    return rounded(product(rounded(ma), rounded(mb)));
}

Matrix matrix_build_lookat(double xfrom, double yfrom, double zfrom, double xto, double yto, double zto,
                           double xup, double yup, double zup) {
    auto normalise = [](double& x, double& y, double& z) {
        const double l = std::sqrt(x * x + y * y + z * z);
        // A zero vector stays zero instead of turning into NaN by division.
        if (l > 0.0) x /= l, y /= l, z /= l;
    };
    double fx = xto - xfrom, fy = yto - yfrom, fz = zto - zfrom;  // the camera's z axis
    normalise(fx, fy, fz);
    double sx = yup * fz - zup * fy, sy = zup * fx - xup * fz, sz = xup * fy - yup * fx;  // up x f
    normalise(sx, sy, sz);
    const double ux = fy * sz - fz * sy, uy = fz * sx - fx * sz, uz = fx * sy - fy * sx;  // f x s
    // Columns hold the camera's axes; the last row moves the eye to the origin. Looking from (0,
    // 0, -10) towards the origin, element 14 is 10, so the origin gets depth 10.
    const Matrix m = {sx,
                      ux,
                      fx,
                      0,
                      sy,
                      uy,
                      fy,
                      0,
                      sz,
                      uz,
                      fz,
                      0,
                      -(sx * xfrom + sy * yfrom + sz * zfrom),
                      -(ux * xfrom + uy * yfrom + uz * zfrom),
                      -(fx * xfrom + fy * yfrom + fz * zfrom),
                      1};
    return rounded(m);
}

Matrix matrix_build_projection_perspective_fov(double fov_y, double aspect, double znear, double zfar) {
    const double ys = 1.0 / std::tan(static_cast<float>(fov_y * 3.14159265358979 / 360.0));
    const double xs = ys / aspect;
    const double q = zfar / (zfar - znear);
    // The 1 in element 11 copies z into w. After division by w, znear gives 0 and zfar gives q *
    // (zfar - znear) / zfar = 1.
    const Matrix m = {xs, 0, 0, 0, 0, ys, 0, 0, 0, 0, q, 1, 0, 0, -znear * q, 0};
    return rounded(m);
}

Matrix matrix_build_projection_ortho(double width, double height, double znear, double zfar) {
    // Depth runs linearly from 0 at znear to 1 at zfar, with w left at 1.
    const double q = 1.0 / (zfar - znear);
    const Matrix m = {2.0 / width, 0, 0, 0, 0, 2.0 / height, 0, 0, 0, 0, q, 0, 0, 0, -znear * q, 1};
    return rounded(m);
}

std::array<double, 4> matrix_transform_vertex(std::span<const double> m, double x, double y, double z,
                                              double w) {
    std::array<double, 4> r{};
    if (m.size() < 16) return r;
    for (int j = 0; j < 4; ++j) r[j] = x * m[j] + y * m[4 + j] + z * m[8 + j] + w * m[12 + j];
    return r;
}

Matrix matrix_get(MatrixType type) {
    return g_current[static_cast<int>(type)];
}

void matrix_set(MatrixType type, std::span<const double> m) {
    // A short input leaves the current matrix as it was.
    if (m.size() < 16) return;
    Matrix v;
    for (int i = 0; i < 16; ++i) v[i] = m[i];
    g_current[static_cast<int>(type)] = rounded(v);
}

std::array<float, 16> matrix_as_floats(std::span<const double> m) {
    std::array<float, 16> f{};
    for (std::size_t i = 0; i < 16 && i < m.size(); ++i) f[i] = static_cast<float>(m[i]);
    return f;
}

}  // namespace rt
