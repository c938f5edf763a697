#include "tests/animation/sampling_oracle.h"

#include <algorithm>
#include <cmath>
#include <span>

#include <kaz/animation/interpolation.h>
#include <kaz/animation/key_choice.h>
#include <kaz/animation/model_ref.h>
#include <kaz/math/dualquat.h>
#include <kaz/model/model_record.h>
#include <kaz/runtime/numeric.h>
#include <kaz/runtime/report.h>
#include "tests/math/math_oracle.h"

namespace kaz_oracle {
namespace {

using kaz::RealArray;
using kaz::Reals;

// The steps that were never rewritten are the library's own: the model and animation look-ups
// (kaz__model_from_value, kaz__model_animation), the mode and time wrap (kaz__interpolation_mode,
// kaz__wrap_time), the key search (kaz__choose_keys) and kaz_dualquat_get_conjugate. What follows is
// the plain form of each step that a fast form replaced.

// Key interpolation, in the pose's curve form and the sampler's, bone by bone and value by value:
// checks kaz__interpolate_keys (one pass over all bones, the curve's factors formed once, AVX road).

enum class CurveForm { pose, sample };

void interpolate_keys(const KeyframeGrid& grid, KazInterpolation mode, const KazKeyChoice& keys,
                      CurveForm form, std::span<double> out) {
    const double V = keys.V;
    for (int b = 0; b < grid.boneCount; ++b) {
        double* dst = &out[8 * static_cast<std::size_t>(b)];
        const std::span<const double> A = grid.value(keys.kA, b), B = grid.value(keys.kB, b);
        if (mode.quadratic) {
            const std::span<const double> C = grid.value(keys.kC, b);
            for (int j = 0; j < 8; ++j) {
                if (form == CurveForm::sample) {
                    dst[j] = quadratic_bezier(A[j], B[j], C[j], V);
                } else {
                    dst[j] = rt::sqr(1 - V) * (A[j] + B[j]) / 2 + 2 * V * (1 - V) * B[j] +
                             rt::sqr(V) * (B[j] + C[j]) / 2;
                }
            }
        } else {
            for (int j = 0; j < 8; ++j) dst[j] = rt::lerp(A[j], B[j], V);
        }
    }
}

// The bone walk, with a scratch vector of model-space values and each skinning value made unit by the
// written formula: checks kaz__skin_bones (two passes in the output, the bind pose's kept facts,
// AVX2 road) and kaz__normalize_skinning (the shared unit-length kernel).

void normalize_skinning(double* S) {
    const double l = rt::sqrt(((rt::sqr(S[0]) + rt::sqr(S[1])) + rt::sqr(S[2])) + rt::sqr(S[3]));
    double k = 1;
    if (rt::less(l, 0.00001)) {
        S[0] = 1, S[1] = 0, S[2] = 0, S[3] = 0;
    } else {
        k = 1 / l;
    }
    for (int i = 0; i < 4; ++i) S[i] *= k;
    const double e = ((S[0] * S[4] + S[1] * S[5]) + S[2] * S[6]) + S[3] * S[7];
    for (int j = 0; j < 4; ++j) S[4 + j] = (S[4 + j] - S[j] * e) * k;
}

void skin_bones(std::span<double> bones, std::span<const BindBone> bindPose, int count,
                std::vector<double>& world) {
    const auto n = static_cast<std::size_t>(count);
    world.resize(8 * n);
    for (std::size_t b = 0; b < n; ++b)
        std::copy(bindPose[b].dq.begin(), bindPose[b].dq.end(), &world[8 * b]);

    for (std::size_t b = 0; b < n; ++b) {
        const BindBone& E = bindPose[b];
        const std::size_t parent =
            E.parent >= 0 && static_cast<std::size_t>(E.parent) < n ? static_cast<std::size_t>(E.parent) : b;
        double* L = &bones[8 * b];
        const RealArray C = dualquat_multiply(Reals(&world[8 * parent], 8), Reals(L, 8));
        std::copy(C.begin(), C.end(), &world[8 * b]);
        const RealArray S = dualquat_multiply(C, kaz_dualquat_get_conjugate(E.dq));
        std::copy(S.begin(), S.end(), L);
        normalize_skinning(L);
    }
}

// A baked animation's sample as a new vector: checks sample_create.cpp's baked_sample, which writes
// into the caller's storage.
std::vector<double> baked_sample(const std::vector<std::vector<double>>& baked, double t) {
    if (baked.size() == 1) return baked.front();
    const auto m = static_cast<double>(baked.size() - 1);
    const double u = std::max(std::min(t, 0.99999), 0.0) * m;
    const double f = std::floor(u);
    const auto i = static_cast<std::size_t>(f);
    return sample_blend(baked[i], baked[i + 1], rt::frac(u));
}

}  // namespace

// Checks kaz__sample_blend (kaz__mix, wider roads, into the caller's storage).
std::vector<double> sample_blend(Reals A, Reals B, double amount) {
    const double w = 1 - amount;
    std::vector<double> result(A.begin(), A.end());
    const std::size_t n = std::min(A.size(), B.size());
    for (std::size_t k = 0; k < n; ++k) result[k] = A[k] * w + B[k] * amount;
    return result;
}

// Checks kaz_sample_blend_normalized (kaz__mix, then the unit-length kernel or its AVX2 form).
std::vector<double> sample_blend_normalized(Reals A, Reals B, double amount) {
    const double w = 1 - amount;
    const std::size_t bones = A.size() / 8;
    std::vector<double> result(8 * bones);
    for (std::size_t i = 0; i < bones; ++i) {
        const std::size_t base = 8 * i;
        double q[8];
        for (std::size_t j = 0; j < 8; ++j) {
            const std::size_t k = base + j;
            q[j] = k < B.size() ? A[k] * w + B[k] * amount : A[k];
        }
        const RealArray unit = dualquat_normalize(Reals(q, 8));
        std::copy(unit.begin(), unit.end(), result.begin() + static_cast<std::ptrdiff_t>(base));
    }
    return result;
}

// The scripts as they were, each result a new vector with scratch vectors of its own: check the
// span and vector forms of kaz_sample_create, kaz_sample_create_from_pose and kaz_pose_create.
std::vector<double> sample_create(int model, int animation, double interpolation, double t) {
    const KazInterpolation mode = kaz__interpolation_mode(interpolation);
    t = kaz__wrap_time(t);
    const std::vector<double> errorSample{static_cast<double>(animation), static_cast<double>(model)};

    ModelRecord* record = kaz_model_get(model);
    const AnimationEntry* entry = record ? kaz__model_animation(*record, animation) : nullptr;
    if (entry && !entry->linearizedSamples.empty()) return baked_sample(entry->linearizedSamples, t);

    if (!entry || record->bindPose.empty() || entry->grid.width() == 0 ||
        record->bindPose.size() < static_cast<std::size_t>(entry->grid.boneCount)) {
        rt::show_debug_message(
            "Script kaz_sample_create failed: Trying to generate sample for nonexisting animation");
        return errorSample;
    }

    const KeyframeGrid& grid = entry->grid;
    const auto values = 8 * static_cast<std::size_t>(grid.boneCount);
    std::vector<double> sample(values + 2);
    const KazKeyChoice keys = kaz__choose_keys(grid.time, mode, t);
    interpolate_keys(grid, mode, keys, CurveForm::sample, sample);
    std::vector<double> world;
    skin_bones(std::span<double>(sample.data(), values), record->bindPose, grid.boneCount, world);
    sample[values] = errorSample[0];
    sample[values + 1] = errorSample[1];
    return sample;
}

std::vector<double> sample_create_from_pose(Reals pose) {
    if (pose.size() < 2) {
        rt::show_debug_message("Script kaz_sample_create_from_pose failed: the pose ends without its model");
        return {};
    }
    const double animation = pose[pose.size() - 2], model = pose[pose.size() - 1];
    const ModelRecord* record = kaz__model_from_value(model);
    const std::size_t boneNum = record ? record->bindPose.size() : 0;
    if (!record || boneNum == 0 || pose.size() < 8 * boneNum + 2) {
        rt::show_debug_message(
            "Script kaz_sample_create_from_pose failed: the pose does not fit a model with a bind pose");
        return {animation, model};
    }
    std::vector<double> sample(pose.begin(), pose.begin() + static_cast<std::ptrdiff_t>(8 * boneNum));
    std::vector<double> world;
    skin_bones(sample, record->bindPose, static_cast<int>(boneNum), world);
    sample.push_back(animation);
    sample.push_back(model);
    return sample;
}

std::vector<double> pose_create(int model, int animation, double interpolation, double time) {
    const KazInterpolation mode = kaz__interpolation_mode(interpolation);
    const double t = kaz__wrap_time(time);
    const double trailing[2] = {static_cast<double>(animation), static_cast<double>(model)};

    ModelRecord* record = kaz_model_get(model);
    const AnimationEntry* entry = record ? kaz__model_animation(*record, animation) : nullptr;
    if (!entry || entry->grid.width() == 0) {
        rt::show_debug_message(
            "Script kaz_pose_create failed: Trying to generate pose for nonexisting animation");
        return {trailing[0], trailing[1]};
    }
    const KeyframeGrid& grid = entry->grid;
    const auto values = 8 * static_cast<std::size_t>(grid.boneCount);
    std::vector<double> pose(values + 2);
    if (grid.boneCount > 0) {
        const KazKeyChoice keys = kaz__choose_keys(grid.time, mode, t);
        interpolate_keys(grid, mode, keys, CurveForm::pose, pose);
    }
    pose[values] = trailing[0];
    pose[values + 1] = trailing[1];
    return pose;
}

}  // namespace kaz_oracle
