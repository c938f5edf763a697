// libFuzzer entry: any byte string as a model file, loaded and then used the way a game uses a model:
// collision queries on both storage forms, samples, poses, blends and bakes of every animation, the
// node, property and path queries, its lights, and drawing with and without a sample. A crash, a
// sanitizer report, a hang or an exception is a finding.
//
// The query parameters come from the input's last bytes (the model reader ignores bytes past its
// sections, so appending bytes to a sound file varies the queries alone).
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include <kaz/animation/kaz_animation.h>
#include <kaz/collision/avoid.h>
#include <kaz/collision/avoid_slope.h>
#include <kaz/collision/cast_ray.h>
#include <kaz/collision/collision_optimize.h>
#include <kaz/collision/nearest_surface_point.h>
#include <kaz/collision/region_lookup.h>
#include <kaz/collision/triangle_access.h>
#include <kaz/math/dualquat.h>
#include <kaz/model/destroy.h>
#include <kaz/model/draw.h>
#include <kaz/model/globals.h>
#include <kaz/model/init.h>
#include <kaz/model/light.h>
#include <kaz/model/model_load.h>
#include <kaz/model/model_record.h>
#include <kaz/model/node.h>
#include <kaz/model/path.h>
#include <kaz/model/path_linearize.h>
#include <kaz/model/path_sample.h>
#include <kaz/model/texture_registry.h>
#include <kaz/runtime/buffer.h>
#include <kaz/runtime/files.h>
#include <kaz/runtime/gpu/headless.h>
#include <kaz/runtime/report.h>

namespace {

// Bounds on the work one input can ask for, so that a large but sound model stays fast.
constexpr int kMaxAnimations = 4;
constexpr int kMaxNodes = 16;
constexpr int kMaxProperties = 8;
constexpr int kMaxPaths = 4;
constexpr double kMaxBakeFrames = 16;
constexpr std::size_t kParameterBytes = 64;

std::string set_up() {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("kaz-use-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "work");
    std::filesystem::create_directories(root / "save" / "KAZ compiled models");
    rt::set_working_directory((root / "work").string() + "/");
    rt::set_save_directory((root / "save").string() + "/");
    // A small default target keeps the software rasteriser's share of each run low.
    if (!rt::gpu_headless_for_test(64, 64)) {
        std::fprintf(stderr, "model_use_fuzz: no headless GL context\n");
        std::abort();
    }
    rt::LogCapture quiet;
    kaz_init();
    return (root / "work" / "Fuzz.kaz").string();
}

// Reads the parameter bytes (the input's tail) one after another, round and round; zeros for an empty
// input.
class Parameters {
  public:
    explicit Parameters(std::span<const std::uint8_t> input)
        : bytes_(input.last(std::min(input.size(), kParameterBytes))) {}

    std::uint8_t byte() {
        if (bytes_.empty()) return 0;
        return bytes_[next_++ % bytes_.size()];
    }
    // 0..1 in 256 steps.
    double unit() { return byte() / 255.0; }
    // -range..range.
    double signed_unit(double range) { return (unit() * 2 - 1) * range; }
    // Any float the four bytes spell, NaN and infinities included.
    double raw() {
        std::uint32_t bits = 0;
        for (int i = 0; i < 4; ++i) bits = (bits << 8) | byte();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    // Mostly a value from `usual`, now and then a raw float.
    template <class Usual>
    double mostly(Usual usual) {
        return byte() < 240 ? usual() : raw();
    }

  private:
    std::span<const std::uint8_t> bytes_;
    std::size_t next_ = 0;
};

// The region cube of the model's collision data (origin and edge), read from the tree header, so
// query points fall in and around it; a unit cube at 0 when there is none or it is no number.
struct Cube {
    std::array<double, 3> origin{0, 0, 0};
    double edge = 1;
};

Cube region_cube(const ModelRecord& record) {
    Cube cube;
    if (!rt::buffer_exists(record.colRegionBuffer) || rt::buffer_get_size(record.colRegionBuffer) < 20)
        return cube;
    for (int i = 0; i < 3; ++i) {
        const double v = rt::buffer_peek(record.colRegionBuffer, 4 + 4 * i, rt::buffer_f32);
        if (std::isfinite(v)) cube.origin[static_cast<std::size_t>(i)] = v;
    }
    const double edge = rt::buffer_peek(record.colRegionBuffer, 16, rt::buffer_f32);
    if (std::isfinite(edge) && edge != 0) cube.edge = edge;
    return cube;
}

struct CollisionQuery {
    std::array<double, 3> from, to, centre, up;
    double radius, slopeMin, slopeMax;
};

CollisionQuery collision_query(Parameters& p, const Cube& cube) {
    const auto coordinate = [&](int axis) {
        return p.mostly(
            [&] { return cube.origin[static_cast<std::size_t>(axis)] + cube.edge * (p.unit() * 1.4 - 0.2); });
    };
    CollisionQuery q{};
    for (int axis = 0; axis < 3; ++axis) q.from[static_cast<std::size_t>(axis)] = coordinate(axis);
    for (int axis = 0; axis < 3; ++axis) q.to[static_cast<std::size_t>(axis)] = coordinate(axis);
    for (int axis = 0; axis < 3; ++axis) q.centre[static_cast<std::size_t>(axis)] = coordinate(axis);
    for (double& u : q.up) u = p.mostly([&] { return p.signed_unit(2); });
    q.radius = p.mostly([&] { return cube.edge * p.unit() * 0.25; });
    q.slopeMin = p.mostly([&] { return p.unit() * 1.5 - 0.5; });
    q.slopeMax = p.mostly([&] { return p.unit() * 1.5 - 0.5; });
    return q;
}

void run_collision_queries(int model, const CollisionQuery& q) {
    kaz_collision_cast_ray(model, q.from[0], q.from[1], q.from[2], q.to[0], q.to[1], q.to[2]);
    kaz_collision_avoid(model, q.centre[0], q.centre[1], q.centre[2], q.radius, q.up[0], q.up[1], q.up[2]);
    kaz_collision_avoid_slope(model, q.centre[0], q.centre[1], q.centre[2], q.radius, q.up[0], q.up[1],
                              q.up[2], q.slopeMin, q.slopeMax);
    NearestSurfacePoint nearest;
    kaz__model_find_nearest_point(model, q.centre[0], q.centre[1], q.centre[2], nearest);
}

void use_collision(int model, Parameters& p) {
    const ModelRecord* record = kaz_model_get(model);
    if (!record) return;
    const Cube cube = region_cube(*record);
    const CollisionQuery q = collision_query(p, cube);
    const std::array<double, 3> local{q.centre[0] - cube.origin[0], q.centre[1] - cube.origin[1],
                                      q.centre[2] - cube.origin[2]};

    // As loaded: the buffer form.
    run_collision_queries(model, q);
    if (rt::buffer_exists(record->colRegionBuffer)) {
        kaz__collision_get_region_buffer(record->colRegionBuffer, local[0], local[1], local[2]);
    }
    if (rt::buffer_exists(record->colTriBuffer)) {
        const double number = p.mostly([&] { return p.byte() - 8.0; });
        kaz__collision_get_triangle_buffer(record->colTriBuffer, number);
        kaz__collision_get_triangle_fast_buffer(record->colTriBuffer, number);
    }

    // Unpacked, twice (the second replaces the first), then the same queries on the lists.
    kaz_collision_optimize(model);
    kaz_collision_optimize(model);
    run_collision_queries(model, q);
    if (record->colRegionList) {
        kaz__collision_get_region(*record->colRegionList, local[0], local[1], local[2]);
        kaz__collision_get_nearest_region(*record->colRegionList, local[0], local[1], local[2]);
    }
    if (record->colTriGrid)
        kaz__collision_get_triangle(*record->colTriGrid, p.mostly([&] { return p.byte() - 8.0; }));
}

// Samples of one animation in every mode; returns the last one made, for drawing.
std::vector<double> use_animation(int model, int animation, Parameters& p) {
    const ModelRecord* record = kaz_model_get(model);
    if (!record) return {};
    if (animation >= 0 && animation < static_cast<int>(record->animationList.size())) {
        kaz_animation_get_index(model, record->animationList[static_cast<std::size_t>(animation)].name);
    }
    const auto time = [&] { return p.mostly([&] { return p.signed_unit(2.5); }); };
    std::vector<double> last;
    for (const double mode : {0.0, 1.0, 2.0, 3.0}) {
        const std::vector<double> a = kaz_sample_create(model, animation, mode, time());
        const std::vector<double> b = kaz_sample_create(model, animation, mode, time());
        last = kaz_sample_blend(a, b, p.mostly([&] { return p.signed_unit(1.5); }));
        kaz_sample_blend_normalized(a, b, p.unit());
        const int bone = p.byte() % 8 - 1;
        kaz_sample_get_bone_orientation(last, bone);
    }

    // Poses, edited bone by bone, then turned into samples.
    const double mode = p.mostly([&] { return p.byte() % 5 - 1.0; });
    std::vector<double> pose = kaz_pose_create(model, animation, mode, time());
    const std::vector<double> target = kaz_pose_create(model, animation, mode, time());
    const int bone = p.byte() % 8 - 1;
    kaz_pose_rotate_bone_global(pose, bone, p.signed_unit(1), p.signed_unit(1), p.signed_unit(1),
                                p.signed_unit(4));
    kaz_pose_transform_bone(pose, bone,
                            kaz_dualquat_create(p.signed_unit(4), 0, 0, 1, p.signed_unit(2), 0, 0));
    kaz_pose_lerp_bone(pose, target, bone, p.unit());
    kaz_pose_replace_bone(pose, target, p.byte() % 8 - 1);
    kaz_sample_create_from_pose(pose);

    // Baked: a few frames (now and then a refused or unbaking count), then sampled from the bake.
    // A raw count is kept small too: a long bake of a large rig is the caller's choice, not the file's.
    const std::uint8_t framesByte = p.byte();
    double frames = framesByte < 16 ? -1.0 : framesByte < 240 ? framesByte % 7 + p.unit() : p.raw();
    if (std::isfinite(frames) && frames > kMaxBakeFrames) frames = std::fmod(frames, kMaxBakeFrames);
    kaz_animation_linearize(model, animation, mode, frames);
    kaz_sample_create(model, animation, mode, time());
    kaz_animation_linearize(model, animation, mode, p.byte() % 4);  // a bake of the bake
    last = kaz_sample_create(model, animation, mode, time());
    return last;
}

void use_path(int path, Parameters& p, bool linearize) {
    const auto amount = [&] { return p.mostly([&] { return p.signed_unit(2); }); };
    kaz_path_get_position(path, amount());
    kaz_path_get_matrix(path, amount());
    kaz_path_get_length(path);
    kaz_path_get_closed(path);
    const int count = static_cast<int>(kaz_path_get_number(path));
    kaz_path_get_point(path, count - 1);
    kaz_path_get_point_position(path, p.byte() % 8 - 1);
    if (!linearize) return;
    kaz__path_linearize_samples(path, p.mostly([&] { return p.byte() % 4 + 0.0; }));
    kaz_path_linearize(path, p.mostly([&] { return p.byte() % 4 + 0.0; }));
    kaz_path_get_position(path, amount());
    kaz_path_get_matrix(path, amount());
}

void use_nodes(int model, Parameters& p) {
    const int count = kaz_node_get_number(model);
    kaz_node_get_list(model);
    int paths = 0;
    for (int node = -1; node <= std::min(count, kMaxNodes); ++node) {
        kaz_node_get_name(model, node);
        kaz_node_get_matrix(model, node);
        kaz_node_get_position(model, node);
        kaz_node_get_tovector(model, node);
        kaz_node_get_upvector(model, node);
        kaz_node_get_light_type(model, node);
        const int elements = kaz_node_get_property_number(model, node);
        for (int property = -1; property <= std::min(elements / 2 + 1, kMaxProperties); ++property) {
            kaz_node_get_property_type(model, node, property);
            const std::optional<NodeValue> value = kaz_node_get_property(model, node, property);
            if (!value) continue;
            if (const PathId* path = std::get_if<PathId>(&*value); path && paths < kMaxPaths) {
                use_path(path->id, p, paths < 2);
                ++paths;
            }
        }
    }
}

void use_model(int model, Parameters& p) {
    use_collision(model, p);

    const ModelRecord* record = kaz_model_get(model);
    const int animations = record ? static_cast<int>(record->animationList.size()) : 0;
    kaz_animation_get_index(model, "Walk");
    kaz_animation_get_index(model, "");
    std::vector<std::vector<double>> samples;
    // One index past each end as well: the scripts must refuse them.
    for (int a = -1; a <= std::min(animations, kMaxAnimations); ++a)
        samples.push_back(use_animation(model, a, p));

    use_nodes(model, p);

    kaz_light_add_lights_from_model(model);
    kaz_model_draw(model);
    for (const std::vector<double>& sample : samples) kaz_model_draw(model, sample);
    kaz_light_clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string file = set_up();
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    rt::LogCapture quiet;
    Parameters parameters({data, size});
    const int model = kaz_model_load("Fuzz.kaz");
    if (model >= 0) {
        use_model(model, parameters);
        kaz_model_destroy(model);
    }
    // Keep the global lists from growing across inputs: nothing refers to them now.
    kaz_texture_delete_unused();
    KAZ_textureList.resize(2);
    KAZ_pathList.clear();
    kaz_light_clear();
    rt::gpu_reset_state();
    return 0;
}
