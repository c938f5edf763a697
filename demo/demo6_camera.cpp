#include "demo/demo6_camera.h"

#include <kaz/math/interpolate.h>
#include <kaz/math/matrix.h>
#include <kaz/runtime/game/game.h>
#include <kaz/runtime/gpu/camera.h>
#include <kaz/runtime/gpu/context.h>
#include "demo/controller_common.h"
#include "demo/demo6_player.h"

void oDemo6Camera::create() {
    demo::set_render_state();
    ASPECT = static_cast<double>(rt::window_get_width()) / static_cast<double>(rt::window_get_height());
    FOV = 70;
    // The same view and projection as the other demos: FOV 70 and this aspect, both negated.
    demo::set_view_camera();
    camMat = rt::matrix_build(0, 0, 0, 0, 0, 0, 1, 1, 1);
}

void oDemo6Camera::end_step() {
    // Without a player (a level without a "Player" node) the camera stays where it is.
    const oDemo6Player* player = rt::instance_first<oDemo6Player>();
    if (!player) return;
    const std::vector<double> lerped = kaz_array_lerp(camMat, player->oMat, 0.1);
    std::copy_n(lerped.begin(), std::min<std::size_t>(16, lerped.size()), camMat.begin());
    kaz_matrix_orthogonalize(camMat);
    const double px = player->x, py = player->y, pz = player->z;
    xFrom = px - 40 * camMat[0] + 20 * camMat[8];
    yFrom = py - 40 * camMat[1] + 20 * camMat[9];
    zFrom = pz - 40 * camMat[2] + 20 * camMat[10];
    xTo = px + 10 * camMat[8];
    yTo = py + 10 * camMat[9];
    zTo = pz + 10 * camMat[10];
    viewMat = rt::matrix_build_lookat(xFrom, yFrom, zFrom, xTo, yTo, zTo, 0, 0, 1);
    rt::camera_set_view_mat(rt::view_camera(0), viewMat);
}
