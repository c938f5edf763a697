/*
 * Generates the benchmark's rig, layers and sample times from fixed seeds, then proves them by
 * sampling. Two models receive identical layers and one of them is baked, so keyframe and baked
 * sampling can be compared on the same data. Before the workload is handed out, sums over all
 * times are compared with the expected answers, and a mismatch ends the program. The sums depend
 * on the order of the random draws, so reordering the loops or draws changes the data.
 */
#include "bench/animation/w1_workload.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>

#include <kaz/animation/animation_linearize.h>
#include <kaz/animation/sample_blend.h>
#include <kaz/animation/sample_create.h>
#include <kaz/math/dualquat.h>
#include <kaz/model/model_record.h>
#include "bench/support/workload_random.h"

namespace kaz::bench {
namespace {

constexpr int kBones = 64;
constexpr int kKeys = 32;
constexpr double kPi = 3.14159265358979323846;

// A double rounded to float. Through a volatile: g++ 12 at -O2 vectorises two neighbouring
// double -> float -> double round trips into a plain copy, dropping the rounding.
double stored_as_float(double v) {
    volatile float f = static_cast<float>(v);
    return f;
}

int parent_of(int bone) {
    // Bones 16, 32 and 48 start chains of 16 that hang from bone 0, while bones 1 to 15 continue
    // from bone 0 itself. Each parent index is below its bone's, as the bone walk needs, except
    // for bone 0, which names itself as root.
    return bone == 0 || bone == 16 || bone == 32 || bone == 48 ? 0 : bone - 1;
}

// One layer: per bone, per key, a random unit rotation and translation (each value stored as float),
// rotations made sign-consistent along the bone's keys, the first with w not below 0.
AnimationEntry layer(const char* name, unsigned seed) {
    std::mt19937 g(seed);
    AnimationEntry a;
    a.name = name;
    a.grid.boneCount = kBones;
    // The divisor is 31, so the first key lies at 0 and the last exactly at 1.
    for (int k = 0; k < kKeys; ++k) a.grid.time.push_back(stored_as_float(k / (kKeys - 1.0)));
    a.grid.values.resize(static_cast<std::size_t>(kBones * kKeys));
    // Bones run outside and keys inside, although storage is the other way round: `previous` has
    // to follow one bone through its keys.
    for (int b = 0; b < kBones; ++b) {
        double previous[4] = {0, 0, 0, 1};
        for (int k = 0; k < kKeys; ++k) {
            const double u1 = u01(g), u2 = u01(g), u3 = u01(g);
            // The squares add up to (1 - u1) + u1 = 1, so the quaternion is unit before rounding.
            double q[4] = {std::sqrt(1 - u1) * std::sin(2 * kPi * u2),
                           std::sqrt(1 - u1) * std::cos(2 * kPi * u2), std::sqrt(u1) * std::sin(2 * kPi * u3),
                           std::sqrt(u1) * std::cos(2 * kPi * u3)};
            double t[3];
            for (double& v : t) v = uniform(g, -1, 1);
            // Rounding comes before the sign test and the dual part, so both are computed from the
            // stored floats.
            for (double& v : q) v = stored_as_float(v);
            for (double& v : t) v = stored_as_float(v);
            const double dot =
                q[0] * previous[0] + q[1] * previous[1] + q[2] * previous[2] + q[3] * previous[3];
            // q and -q are the same rotation; choosing the sign nearer to the previous key keeps a
            // linear blend from passing close to zero. For the first key the dot product is simply
            // w.
            if (dot < 0)
                for (double& v : q) v = -v;
            for (int i = 0; i < 4; ++i) previous[i] = q[i];
            const kaz::RealArray dq = kaz_dualquat_set_translation(kaz::Reals(q, 4), t[0], t[1], t[2]);
            // A row holds all bones of one key: bone 5 of key 2 goes to 2 * 64 + 5 = 133.
            std::copy(dq.begin(), dq.end(), a.grid.values[static_cast<std::size_t>(k * kBones + b)].begin());
        }
    }
    return a;
}

int make_model() {
    const int id = kaz__model_register();
    ModelRecord& r = *kaz_model_get(id);
    r.loaded = true;
    for (int b = 0; b < kBones; ++b)
        r.bindPose.push_back({.dq = {0, 0, 0, 1, 0, 0, 0, 0}, .parent = parent_of(b)});
    // Fixed seeds give both models the same two layers.
    r.animationList.push_back(layer("A", 12345));
    r.animationList.push_back(layer("B", 67890));
    return id;
}

// The generator is right when the sampler gives the workload's answers on it.
void check_answers(const W1Workload& w) {
    double keyframes = 0, blends = 0, baked = 0;
    for (const double t : w.times) {
        const std::vector<double> a = kaz_sample_create(w.keyframeModel, 0, 3, t);
        const std::vector<double> b = kaz_sample_create(w.keyframeModel, 1, 3, t);
        keyframes += w1_translation_sum(a);
        blends += w1_translation_sum(kaz_sample_blend(a, b, w.amount));
        baked += w1_translation_sum(kaz_sample_blend(kaz_sample_create(w.bakedModel, 0, 3, t),
                                                     kaz_sample_create(w.bakedModel, 1, 3, t), w.amount));
    }
    std::printf("W1 check sums: keyframe %.4f, blend %.4f, baked road %.4f\n", keyframes, blends, baked);
    if (!kW1Keyframe.matches(keyframes) || !kW1Blend.matches(blends) || !kW1Baked.matches(baked)) {
        std::printf("W1 check sums differ from the workload's answers %.3f, %.3f, %.4f\n", kW1Keyframe.sum,
                    kW1Blend.sum, kW1Baked.sum);
        // Stops here so that no figures are measured on wrong data.
        std::exit(1);
    }
}

W1Workload build() {
    W1Workload w;
    w.keyframeModel = make_model();
    w.bakedModel = make_model();
    kaz_animation_linearize(w.bakedModel, 0, 3, 60);
    kaz_animation_linearize(w.bakedModel, 1, 3, 60);
    std::mt19937 g(24680);
    for (int i = 0; i < 10000; ++i) {
        // A double just below 1 can round up to 1.0f; the next line moves it to the nearest float
        // below, so each time stays under 1.
        float f = static_cast<float>(u01(g));
        if (f == 1.0f) f = std::nextafter(1.0f, 0.0f);
        w.times.push_back(f);
    }
    // As a float 0.7 is about 0.699999988, and the expected sums rest on that value.
    w.amount = stored_as_float(0.7);
    check_answers(w);
    return w;
}

}  // namespace

const W1Workload& w1_workload() {
    static const W1Workload w = build();
    return w;
}

double w1_translation_sum(std::span<const double> sample) {
    double sum = 0;
    // Only complete groups of 8 count: with 514 values the last group ends at 512 and the two ids
    // are left out.
    for (std::size_t b = 0; 8 * b + 8 <= sample.size(); ++b) {
        // A blend of two unit dual quaternions is in general not unit, so each bone is normalised
        // before its translation is read.
        const kaz::RealArray unit = kaz_dualquat_normalize(sample.subspan(8 * b, 8));
        const kaz::RealArray t = kaz_dualquat_get_translation(unit);
        sum += t[0] + t[1] + t[2];
    }
    return sum;
}

}  // namespace kaz::bench
