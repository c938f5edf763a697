/*
 * Builds a scene from a level model's nodes: a node's name decides whether it becomes a sphere
 * instance, a light instance or nothing. The controller loads and destroys all the models, while
 * the instances hold only copies of the ids and draw themselves through demo3_draw_placed. Each
 * light instance also samples its path every step and moves its point light along with its matrix.
 * Models must be loaded before the nodes are scanned, since the scan hands out their ids.
 */
#include "demo/demo3.h"

#include <string_view>

#include <kaz/math/matrix.h>
#include <kaz/model/destroy.h>
#include <kaz/model/draw.h>
#include <kaz/model/light.h>
#include <kaz/model/model_load.h>
#include <kaz/model/node.h>
#include <kaz/model/path_sample.h>
#include <kaz/model/texture_registry.h>
#include <kaz/runtime/game/game.h>
#include "demo/controller_common.h"
#include "demo/material_files.h"

namespace {

// The sphere model index a node name places, -1 for "Light", -2 for any other name.
constexpr int kLightNode = -1;
constexpr int kNoMatch = -2;

// Names must match exactly, case included. The result doubles as an index into oDemo3::sphere, so
// the name order has to agree with kMaterialFiles: "Outlines" gives 2, the model loaded from entry
// 2.
int node_role(const std::optional<std::string>& name) {
    if (!name) return kNoMatch;
    constexpr std::string_view kSphereNames[6] = {"Diffuse",   "Specular",        "Outlines",
                                                  "Spheremap", "Equirectangular", "Normalmap"};
    for (int k = 0; k < 6; ++k) {
        if (*name == kSphereNames[k]) return k;
    }
    return *name == "Light" ? kLightNode : kNoMatch;
}

// A null or short array yields the identity, so a node without a usable matrix is placed at the
// origin.
rt::Matrix matrix_of(const kaz::RealArray* m) {
    rt::Matrix out = rt::matrix_build_identity();
    if (m && m->size() >= 16) std::copy(m->begin(), m->begin() + 16, out.begin());
    return out;
}

// A path property gives its id; anything else (a number such as -1, a text, nothing) no path.
int path_of(const std::optional<NodeValue>& value) {
    if (value) {
        if (const auto* p = std::get_if<PathId>(&*value)) return p->id;
    }
    return -1;
}

constexpr demo::OrbitSettings kOrbit{
    {8, 0, 6},
    {0, 0, 0},
    true,
    "Demo 3. Press a number between 0 and 6 to switch between demos.",
    "This demo shows how to import a level created in the KAZ model tool, \nas well as how "
    "to make a light follow a 3D path"};

}  // namespace

oDemo3::oDemo3() : OrbitingController(kOrbit) {}

void oDemo3::create() {
    // Has to come before scan_level_nodes, because each light instance adds its point light on
    // creation and a later clear would drop it.
    kaz_light_clear();
    demo::set_render_state();
    rt::game_set_speed(9999, rt::gamespeed_fps);
    demo::set_view_camera();
    for (int k = 0; k < 6; ++k) sphere[k] = kaz_model_load(demo::kMaterialFiles[k]);
    light = kaz_model_load("Demo 3/Light.kaz");
    levelModel = kaz_model_load("Demo 3/PathDemo.kaz");
    scan_level_nodes();
}

void oDemo3::scan_level_nodes() {
    for (int i = 0; i < kaz_node_get_number(levelModel); ++i) {
        const int role = node_role(kaz_node_get_name(levelModel, i));
        if (role == kNoMatch) continue;
        if (role == kLightNode) {
            auto* made = rt::instance_create_depth<oDemo3Light>(0, 0, 0);
            // Stored after the instance is made, because its create() sets oMat and path to
            // defaults.
            made->oMat = matrix_of(kaz_node_get_matrix(levelModel, i));
            // Only property 0 is read; a path kept at another index is ignored.
            made->path = path_of(kaz_node_get_property(levelModel, i, 0));
            made->model = light;
        } else {
            auto* made = rt::instance_create_depth<oDemo3Sphere>(0, 0, 0);
            made->oMat = matrix_of(kaz_node_get_matrix(levelModel, i));
            // The cast cannot wrap: both negative roles were handled above, leaving 0 to 5.
            made->model = sphere[static_cast<std::size_t>(role)];
        }
    }
}

void oDemo3::draw() {
    kaz_model_draw(levelModel);
}

void oDemo3::room_end() {
    for (int model : sphere) kaz_model_destroy(model);
    kaz_model_destroy(light);
    kaz_model_destroy(levelModel);
    kaz_texture_delete_unused();
}

void demo3_draw_placed(int model, const rt::Matrix& oMat) {
    if (model == -1) return;
    rt::matrix_set(rt::matrix_world, oMat);
    kaz_model_draw(model);
    // oDemo3::draw sets no world matrix of its own, so one left behind here would displace the
    // level.
    kaz_matrix_reset();
}

void oDemo3Sphere::create() {
    model = -1;
    oMat = rt::matrix_build(0, 0, 0, 0, 0, 0, 1, 1, 1);
}

void oDemo3Sphere::draw() {
    demo3_draw_placed(model, oMat);
}

void oDemo3Light::create() {
    oMat = rt::matrix_build(0, 0, 0, 0, 0, 0, 1, 1, 1);
    path = -1;
    const double position[3] = {oMat[12], oMat[13], oMat[14]};
    const double white[3] = {1, 1, 1};
    // The id is kept so that step() moves this same light instead of adding another each frame.
    light = kaz_light_add_point(position, 6, white, 1);
}

void oDemo3Light::step() {
    // Without a path the instance keeps the matrix it got from its node.
    if (path == -1) return;
    // A path too short to sample gives no matrix: the light then stays where it is.
    const PathSample sampled = kaz_path_get_matrix(path, rt::current_time() / 10000);
    // The sample position is the clock divided by 10000, so it rises by 1 for every 10000 the
    // clock advances, independent of the frame rate.
    const kaz::RealArray* m = kaz__path_sample_found(sampled);
    if (!m || m->size() < 16) return;
    std::copy(m->begin(), m->begin() + 16, oMat.begin());
    // Elements 12 to 14 are the matrix's translation. Taking them from oMat keeps the point light
    // and the drawn light model together.
    const double position[3] = {oMat[12], oMat[13], oMat[14]};
    kaz_light_set_pos(light, position);
}

void oDemo3Light::draw() {
    demo3_draw_placed(model, oMat);
}
