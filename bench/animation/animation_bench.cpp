// Sampling a 64-bone rig from keyframes and from a bake, blending, baking and sampling a pose.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include <kaz/animation/kaz_animation.h>
#include <kaz/model/model_record.h>

namespace {

constexpr int kBones = 64;
constexpr int kKeys = 16;

// A chain of 64 bones, each turning a little about z over 16 keys; two such animations.
int make_rig() {
    const int id = kaz__model_register();
    ModelRecord& r = *kaz_model_get(id);
    for (int b = 0; b < kBones; ++b) {
        // The rotation is the identity and the dual part holds half the translation, so bone b
        // rests b units along x. Bone 0 names itself as parent, which the bone walk treats as the
        // root.
        r.bindPose.push_back({.dq = {0, 0, 0, 1, 0.5 * b, 0, 0, 0}, .parent = b == 0 ? 0 : b - 1});
    }
    for (int a = 0; a < 2; ++a) {
        AnimationEntry anim;
        anim.name = a == 0 ? "Idle" : "Run";
        anim.grid.boneCount = kBones;
        for (int k = 0; k < kKeys; ++k) {
            // The last key lies at 15 / 16 = 0.9375, which leaves a stretch behind it before the
            // time wraps at 1.
            anim.grid.time.push_back(static_cast<double>(k) / kKeys);
            for (int b = 0; b < kBones; ++b) {
                // h is half the turn. Bones whose index divides by 5 stay still; the largest h is
                // 0.01 * 16 * 4 = 0.64, a turn of 1.28 radians.
                const double h = 0.01 * (k + a) * (b % 5), s = std::sin(h), c = std::cos(h);
                anim.grid.values.push_back({0, 0, s, c, b == 0 ? 0 : 0.5 * c, b == 0 ? 0 : 0.5 * s, 0, 0});
            }
        }
        r.animationList.push_back(std::move(anim));
    }
    return id;
}

// Built once before main and shared by the benchmarks below, so one that bakes an animation has to
// remove the bake again.
const int kModel = make_rig();

void BM_SampleCreate(benchmark::State& state) {
    const double mode = static_cast<double>(state.range(0));
    double t = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(kaz_sample_create(kModel, 0, mode, t));
        // t soon passes 1, so the cost of wrapping the time is part of what is measured.
        t += 0.013;
    }
}
// Mode 0 is quadratic and looped, mode 3 is linear and clamped.
BENCHMARK(BM_SampleCreate)->Arg(0)->Arg(3);

void BM_SampleCreateBaked(benchmark::State& state) {
    // Baking happens before the timed loop; a non-empty bake then makes kaz_sample_create skip the
    // keyframes.
    kaz_animation_linearize(kModel, 1, 0, 16);
    double t = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(kaz_sample_create(kModel, 1, 0, t));
        t += 0.013;
    }
    // Without this, the later benchmarks that sample animation 1 would read the bake instead of
    // the keyframes.
    kaz_animation_linearize(kModel, 1, 0, -1);
}
BENCHMARK(BM_SampleCreateBaked);

void BM_SampleBlend(benchmark::State& state) {
    // The samples are made outside the loop, so only the blend is timed.
    const std::vector<double> a = kaz_sample_create(kModel, 0, 0, 0.2),
                              b = kaz_sample_create(kModel, 1, 0, 0.7);
    for (auto _ : state) benchmark::DoNotOptimize(kaz_sample_blend(a, b, 0.3));
}
BENCHMARK(BM_SampleBlend);

void BM_SampleBlendNormalized(benchmark::State& state) {
    const std::vector<double> a = kaz_sample_create(kModel, 0, 0, 0.2),
                              b = kaz_sample_create(kModel, 1, 0, 0.7);
    for (auto _ : state) benchmark::DoNotOptimize(kaz_sample_blend_normalized(a, b, 0.3));
}
BENCHMARK(BM_SampleBlendNormalized);

void BM_Linearize16(benchmark::State& state) {
    for (auto _ : state) {
        kaz_animation_linearize(kModel, 0, 0, -1);  // bake from the keyframes every time
        kaz_animation_linearize(kModel, 0, 0, 16);
    }
    kaz_animation_linearize(kModel, 0, 0, -1);
}
BENCHMARK(BM_Linearize16);

void BM_PoseEditAndSample(benchmark::State& state) {
    for (auto _ : state) {
        // A new pose each turn, because the two rotations edit it in place and would otherwise
        // pile up. Its creation is therefore part of the time.
        std::vector<double> pose = kaz_pose_create(kModel, 0, 0, 0.4);
        kaz_pose_rotate_bone_global(pose, 14, 0, 0, 1, 0.3);
        kaz_pose_rotate_bone_global(pose, 14, 0, 1, 0, -0.2);
        benchmark::DoNotOptimize(kaz_sample_create_from_pose(pose));
    }
}
BENCHMARK(BM_PoseEditAndSample);

}  // namespace

BENCHMARK_MAIN();
