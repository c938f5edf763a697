/*
 * Builds a matrix for each request and stores it as the runtime's world matrix. The setters
 * overwrite whatever was there, while the adders read the current matrix and extend it, so the
 * result depends on the order of calls and a setter discards all earlier steps.
 */
#include <kaz/model/transform.h>

#include <kaz/math/matrix.h>
#include <kaz/runtime/matrices.h>

namespace {

int set_world(std::span<const double> m) {
    rt::matrix_set(rt::matrix_world, m);
    return 0;
}

// The current world matrix followed by m.
int append_to_world(const rt::Matrix& m) {
    return set_world(rt::matrix_multiply(rt::matrix_get(rt::matrix_world), m));
}

}  // namespace

int kaz_transform_set_identity() {
    return set_world(rt::matrix_build(0, 0, 0, 0, 0, 0, 1, 1, 1));
}

int kaz_transform_set_position(double x, double y, double z) {
    return set_world(rt::matrix_build(x, y, z, 0, 0, 0, 1, 1, 1));
}

int kaz_transform_set_rotation(double ax, double ay, double az) {
    return set_world(rt::matrix_build(0, 0, 0, ax, ay, az, 1, 1, 1));
}

int kaz_transform_set_scaling(double sx, double sy, double sz) {
    return set_world(rt::matrix_build(0, 0, 0, 0, 0, 0, sx, sy, sz));
}

int kaz_transform_add_position(double dx, double dy, double dz) {
    // Editing the translation equals a product with a translation matrix, without building one.
    rt::Matrix world = rt::matrix_get(rt::matrix_world);
    world[12] += dx;
    world[13] += dy;
    world[14] += dz;
    return set_world(world);
}

int kaz_transform_add_rotation(double ax, double ay, double az) {
    return append_to_world(rt::matrix_build(0, 0, 0, ax, ay, az, 1, 1, 1));
}

// The product also scales the translation: after a position of (10, 0, 0), scaling by 2 leaves the
// model at (20, 0, 0). Scaling first and then adding the position keeps it at 10.
int kaz_transform_add_scaling(double sx, double sy, double sz) {
    return append_to_world(rt::matrix_build(0, 0, 0, 0, 0, 0, sx, sy, sz));
}

int kaz_transform_set_billboard(double x, double y, double z, double, kaz::Reals to, kaz::Reals up) {
    const kaz::RealArray frame = kaz_matrix_create(x, y, z, to, up);
    const rt::Matrix turn = rt::matrix_build(0, 0, 0, 90, 0, 270, 1, 1, 1);
    // The turn is the left factor, so it acts on the model before the frame places it. Swapped, it
    // would also turn the position about the world origin.
    return set_world(rt::matrix_multiply(turn, frame));
}
