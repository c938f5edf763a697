/*
 * Keeps two separate stores: a registry of cameras, each holding a view and a projection matrix,
 * and one set of view slots that refer to cameras by handle. A slot holds just the handle, and
 * view_apply looks the camera up when it is called and sets the current matrices from it, so a
 * change to a camera takes effect at the next view_apply. reset_views and free_all_cameras empty
 * the two stores.
 */
#include <kaz/runtime/gpu/camera.h>

#include <array>

#include <kaz/runtime/gpu/internal.h>
#include <kaz/runtime/gpu/registry.h>

namespace rt {
namespace {

struct CameraRecord {
    Matrix view = matrix_build_identity();
    Matrix projection = matrix_build_identity();
};

struct Views {
    bool enabled = false;
    std::array<bool, kViewCount> visible{};
    std::array<Camera, kViewCount> camera{};
};

gpu_detail::Registry<CameraRecord> g_cameras;
Views g_views;

bool view_in_range(int view) {
    return view >= 0 && view < kViewCount;
}

// Stored as the runtime holds matrices: 16 values rounded to float.
Matrix as_floats(std::span<const double> m) {
    Matrix r{};
    // Reads 16 elements without checking, so callers test the length first. The trip through float
    // loses precision: 0.1 is held as about 0.1000000015, and the getters return that value.
    for (int i = 0; i < 16; ++i) r[i] = static_cast<double>(static_cast<float>(m[i]));
    return r;
}

}  // namespace

Camera camera_create() {
    return Camera(g_cameras.add(CameraRecord{}));
}
void camera_destroy(Camera camera) {
    g_cameras.remove(camera.id);
}
bool camera_exists(Camera camera) {
    return g_cameras.get(camera.id) != nullptr;
}

void camera_set_view_mat(Camera camera, std::span<const double> m) {
    CameraRecord* c = g_cameras.get(camera.id);
    if (c != nullptr && m.size() >= 16) c->view = as_floats(m);
}
void camera_set_proj_mat(Camera camera, std::span<const double> m) {
    CameraRecord* c = g_cameras.get(camera.id);
    if (c != nullptr && m.size() >= 16) c->projection = as_floats(m);
}
Matrix camera_get_view_mat(Camera camera) {
    const CameraRecord* c = g_cameras.get(camera.id);
    return c ? c->view : matrix_build_identity();
}
Matrix camera_get_proj_mat(Camera camera) {
    const CameraRecord* c = g_cameras.get(camera.id);
    return c ? c->projection : matrix_build_identity();
}
int camera_live_count() {
    return g_cameras.live();
}

void view_set_enabled(bool enabled) {
    g_views.enabled = enabled;
}
bool view_get_enabled() {
    return g_views.enabled;
}
void view_set_visible(int view, bool visible) {
    if (view_in_range(view)) g_views.visible[static_cast<std::size_t>(view)] = visible;
}
bool view_get_visible(int view) {
    return view_in_range(view) && g_views.visible[static_cast<std::size_t>(view)];
}
void view_set_camera(int view, Camera camera) {
    // The handle is stored without asking whether its camera exists; view_apply finds that out.
    if (view_in_range(view)) g_views.camera[static_cast<std::size_t>(view)] = camera;
}
Camera view_get_camera(int view) {
    return view_in_range(view) ? g_views.camera[static_cast<std::size_t>(view)] : Camera{};
}

bool view_apply(int view) {
    // A view outside the range gives Camera{}, so it fails the lookup just as a view without a
    // camera does. The enabled and visible switches are not consulted here; that is left to the
    // caller.
    const CameraRecord* c = g_cameras.get(view_get_camera(view).id);
    if (c == nullptr) return false;
    matrix_set(matrix_view, c->view);
    matrix_set(matrix_projection, c->projection);
    return true;
}

Matrix matrix_build_projection_pixels(int w, int h) {
    // Sizes below 1 count as 1, which keeps the divisions below from dividing by zero.
    const double width = w < 1 ? 1 : w;
    const double height = h < 1 ? 1 : h;
    Matrix m{};
    // The scale is on the diagonal and the offset in elements 12 to 14. With w = 1024, x = 512
    // gives 512 * 2 / 1024 - 1 = 0, the middle of the target.
    m[0] = 2.0 / width;
    m[5] = 2.0 / height;
    m[10] = 1.0 / 32000.0;
    m[12] = -1.0;
    m[13] = -1.0;
    m[14] = 0.5;
    m[15] = 1.0;
    return as_floats(m);
}

namespace gpu_detail {

void reset_views() {
    g_views = Views{};
}
void free_all_cameras() {
    g_cameras.clear();
}

}  // namespace gpu_detail
}  // namespace rt
