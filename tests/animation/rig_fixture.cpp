/*
 * Builds the values and model records that the animation tests sample. The dualquat helpers copy
 * the library's product and normalisation results into fixed arrays, so bind poses, keys and
 * expected values share one layout: rotation in elements 0 to 3 with the scalar at 3, dual part in
 * 4 to 7. Rigs and keyframes made from them enter a registered record through make_model, and
 * TearDown unregisters each id it handed out.
 */
#include "tests/animation/rig_fixture.h"

#include <kaz/math/dualquat.h>

namespace kaz_test {

DQ rigid(double angle, std::array<double, 3> axis, std::array<double, 3> t) {
    const double s = std::sin(angle / 2), c = std::cos(angle / 2);
    const DQ r{axis[0] * s, axis[1] * s, axis[2] * s, c, 0, 0, 0, 0};
    // The right factor acts first, so the rotation leaves the offset t unturned; swapping the two
    // would rotate t as well.
    return multiply(translation(t[0], t[1], t[2]), r);
}

DQ translation(double x, double y, double z) {
    // The dual part stores half the offset: x = 1 gives 0.5 in element 4.
    return {0, 0, 0, 1, x / 2, y / 2, z / 2, 0};
}

DQ multiply(const DQ& a, const DQ& b) {
    const kaz::RealArray m = kaz_dualquat_multiply(a, b);
    DQ out;
    std::copy(m.begin(), m.end(), out.begin());
    return out;
}

DQ conjugate(const DQ& q) {
    // This inverts q only when q is unit; a scaled q times its conjugate leaves the squared length
    // as a factor.
    return {-q[0], -q[1], -q[2], q[3], -q[4], -q[5], -q[6], q[7]};
}

DQ unit(const DQ& q) {
    const kaz::RealArray m = kaz_dualquat_normalize(q);
    DQ out;
    std::copy(m.begin(), m.end(), out.begin());
    return out;
}

DQ local_bind_value(std::span<const BindBone> bind, int bone) {
    if (bone == 0) return kIdentity;
    // In chain_rig, bone 3 gives translation(-2) * translation(3), an offset of 1 from its parent.
    return multiply(conjugate(bind[static_cast<std::size_t>(bind[static_cast<std::size_t>(bone)].parent)].dq),
                    bind[static_cast<std::size_t>(bone)].dq);
}

AnimationEntry animation(std::string name, const std::vector<Key>& keys) {
    AnimationEntry a;
    a.name = std::move(name);
    // The first key fixes the bone count, and the values are laid end to end, so bone b of key k
    // lands at k * boneCount + b only if all keys list equally many bones.
    a.grid.boneCount = keys.empty() ? 0 : static_cast<int>(keys.front().bones.size());
    for (const Key& k : keys) {
        a.grid.time.push_back(k.time);
        for (const DQ& v : k.bones) a.grid.values.push_back(v);
    }
    return a;
}

double marker(int key, int j) {
    // Key 1, element 3 gives 23.
    return (key + 1) * 10 + j;
}

AnimationEntry marker_animation(const std::vector<double>& times) {
    std::vector<Key> keys;
    for (std::size_t k = 0; k < times.size(); ++k) {
        DQ v;
        for (int j = 0; j < 8; ++j) v[static_cast<std::size_t>(j)] = marker(static_cast<int>(k), j);
        keys.push_back({times[k], {v}});
    }
    return animation("Markers", keys);
}

std::vector<BindBone> chain_rig(int bones) {
    std::vector<BindBone> bind;
    for (int b = 0; b < bones; ++b)
        bind.push_back({.dq = translation(b, 0, 0), .parent = b == 0 ? 0 : b - 1});
    return bind;
}

void RigTest::TearDown() {
    for (const int m : models_) kaz__model_unregister(m);
}

int RigTest::make_model(std::vector<BindBone> bind, std::vector<AnimationEntry> animations) {
    const int id = kaz__model_register();
    models_.push_back(id);
    ModelRecord& r = *kaz_model_get(id);
    r.loaded = true;
    r.bindPose = std::move(bind);
    r.animationList = std::move(animations);
    return id;
}

void expect_near(std::span<const double> got, std::span<const double> want, double tol) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], tol) << "element " << i;
}

}  // namespace kaz_test
