/*
 * Builds, repairs and inverts 16-entry matrices. The create and orthogonalize scripts all go
 * through make_frame, where Kept decides which input axis sets the direction; the former assemble
 * the frame into a new array, the latter write its rows back into the caller's M. The axis-angle
 * and dualquat builders compute their entries directly without normalising, so a wrong input
 * length shows in the result. kaz_matrix_reset acts on the runtime's world matrix instead of
 * returning one.
 */
#include <kaz/math/matrix.h>

#include <kaz/math/entries.h>
#include <kaz/math/vector.h>
#include <kaz/runtime/matrices.h>
#include <kaz/runtime/numeric.h>
#include <kaz/runtime/report.h>

using kaz::RealArray;
using kaz::Reals;
using kaz::detail::take;
using rt::sqr;

namespace {

struct Frame {
    RealArray to, si, up;
};

enum class Kept { to, up };

// The kept axis is only normalised; the other loses its part along the kept one, then is normalised;
// si comes last from the two finished axes.
Frame make_frame(Kept kept, Reals to, Reals up) {
    Frame f;
    // Both are references into f, so assigning them fills f.to and f.up before the cross product
    // reads them. With Kept::to, to [1, 0, 0] and up [1, 0, 1], up loses its x part and becomes
    // [0, 0, 1], and si is [0, 1, 0].
    RealArray& fixed = kept == Kept::to ? f.to : f.up;
    RealArray& other = kept == Kept::to ? f.up : f.to;
    fixed = kaz_vector_normalize(kept == Kept::to ? to : up);
    // fixed must already be unit length, because kaz_vector_orthogonalize does not divide by it.
    // If both inputs run along x, nothing is left of other, the fallback makes it [1, 0, 0] again,
    // and all three axes come out equal.
    other = kaz_vector_normalize(kaz_vector_orthogonalize(fixed, kept == Kept::to ? up : to));
    f.si = kaz_vector_normalize(kaz_vector_cross_product(f.up, f.to));
    return f;
}

RealArray assemble(const Frame& f, double x, double y, double z) {
    return {f.to[0], f.to[1], f.to[2], 0, f.si[0], f.si[1], f.si[2], 0,
            f.up[0], f.up[1], f.up[2], 0, x,       y,       z,       1};
}

void write_row(std::span<double> M, std::size_t first, const RealArray& axis) {
    M[first] = axis[0];
    M[first + 1] = axis[1];
    M[first + 2] = axis[2];
    M[first + 3] = 0;
}

bool has_matrix_size(std::span<double> M, const char* script) {
    // A short M cannot be padded like a read-only argument, since rewrite_frame writes up to entry
    // 15 in the caller's memory.
    if (M.size() >= 16) return true;
    rt::report_error(std::string(script) + ": an array of " + std::to_string(M.size()) +
                     " entries is not a matrix; left unchanged");
    return false;
}

RealArray create_from_frame(Kept kept, double x, double y, double z, Reals to, Reals up, const char* script) {
    return assemble(make_frame(kept, take<3>(to, script), take<3>(up, script)), x, y, z);
}

// Rebuilds the rotation rows of M from its own to (row 0) and up (row 2) axes.
std::span<double> rewrite_frame(std::span<double> M, Kept kept, const char* script) {
    if (!has_matrix_size(M, script)) return M;
    // f is complete before the first write, so overwriting the rows cannot disturb its inputs.
    const Frame f = make_frame(kept, M.subspan(0, 3), M.subspan(8, 3));
    write_row(M, 0, f.to);
    write_row(M, 4, f.si);
    write_row(M, 8, f.up);
    M[15] = 1;
    return M;
}

}  // namespace

RealArray kaz_matrix_create(double x, double y, double z, Reals to, Reals up) {
    return create_from_frame(Kept::to, x, y, z, to, up, "kaz_matrix_create");
}

RealArray kaz_matrix_create_up(double x, double y, double z, Reals to, Reals up) {
    return create_from_frame(Kept::up, x, y, z, to, up, "kaz_matrix_create_up");
}

std::span<double> kaz_matrix_orthogonalize(std::span<double> M) {
    return rewrite_frame(M, Kept::to, "kaz_matrix_orthogonalize");
}

std::span<double> kaz_matrix_orthogonalize_up(std::span<double> M) {
    return rewrite_frame(M, Kept::up, "kaz_matrix_orthogonalize_up");
}

RealArray kaz_matrix_create_from_axisangle(Reals axis, double angle) {
    const auto [ax, ay, az] = take<3>(axis, "kaz_matrix_create_from_axisangle");
    const double c = rt::cos(angle);
    const double s = rt::sin(angle);
    const double mx = (1 - c) * ax, my = (1 - c) * ay, mz = (1 - c) * az;
    return {c + ax * mx,
            ay * mx + az * s,
            az * mx - ay * s,
            0,  //
            ax * my - az * s,
            c + ay * my,
            az * my + ax * s,
            0,  //
            ax * mz + ay * s,
            ay * mz - ax * s,
            c + az * mz,
            0,  //
            0,
            0,
            0,
            1};
}

RealArray kaz_matrix_create_from_dualquat(Reals Q) {
    // The rotation rows use the same formulas as kaz_quat_get_to, kaz_quat_get_si and
    // kaz_quat_get_up. The dual part holds half the translation, hence the factor 2 in the
    // position: [0, 0, 0, 1, 1.5, 0, 0, 0] gives [3, 0, 0].
    const auto [x, y, z, w, dx, dy, dz, dw] = take<8>(Q, "kaz_matrix_create_from_dualquat");
    return {sqr(w) + sqr(x) - sqr(y) - sqr(z),
            2 * (x * y + z * w),
            2 * (x * z - y * w),
            0,
            2 * (x * y - z * w),
            sqr(w) - sqr(x) + sqr(y) - sqr(z),
            2 * (y * z + x * w),
            0,
            2 * (x * z + y * w),
            2 * (y * z - x * w),
            sqr(w) - sqr(x) - sqr(y) + sqr(z),
            0,
            2 * (-dw * x + dx * w + dz * y - dy * z),
            2 * (-dw * y + dy * w + dx * z - dz * x),
            2 * (-dw * z + dz * w + dy * x - dx * y),
            1};
}

RealArray kaz_matrix_invert_orientation(Reals MIn) {
    const auto M = take<11>(MIn, "kaz_matrix_invert_orientation");
    RealArray I(16);
    I[15] = 1;
    I[0] = M[5] * M[10] - M[9] * M[6];
    I[1] = M[9] * M[2] - M[1] * M[10];
    I[2] = M[1] * M[6] - M[5] * M[2];
    I[4] = M[8] * M[6] - M[4] * M[10];
    I[5] = M[0] * M[10] - M[8] * M[2];
    I[6] = M[4] * M[2] - M[0] * M[6];
    I[8] = M[4] * M[9] - M[8] * M[5];
    I[9] = M[8] * M[1] - M[0] * M[9];
    I[10] = M[0] * M[5] - M[4] * M[1];
    // Row 0 of M times column 0 of the adjugate gives the determinant without further cofactors.
    // For the diagonal 2, 4, 5 the adjugate has 20, 10, 8, det is 40, and scaling gives 0.5, 0.25,
    // 0.2.
    const double det = M[0] * I[0] + M[1] * I[4] + M[2] * I[8];
    if (rt::equal(det, 0)) return I;
    const double k = 1 / det;
    // Stops at 10 so that the 1 in entry 15 is not scaled.
    for (int i = 0; i <= 10; ++i) I[i] *= k;
    return I;
}

double kaz_matrix_reset() {
    rt::matrix_set(rt::matrix_world, rt::matrix_build(0, 0, 0, 0, 0, 0, 1, 1, 1));
    return 0;
}
