#pragma once
// Rigged model records built in code for the animation tests, and the dualquat values they use.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <span>
#include <vector>

#include <kaz/model/model_record.h>
#include <kaz/runtime/report.h>

namespace kaz_test {

using DQ = std::array<double, 8>;

inline constexpr DQ kIdentity{0, 0, 0, 1, 0, 0, 0, 0};

// Rotation by angle about the unit axis (x, y, z) followed by the translation (tx, ty, tz).
DQ rigid(double angle, std::array<double, 3> axis, std::array<double, 3> t);
DQ translation(double x, double y, double z);
DQ multiply(const DQ& a, const DQ& b);
DQ conjugate(const DQ& q);
DQ unit(const DQ& q);
// The bone's bind-relative local value: conj(parent bind) * own bind (the root: identity).
DQ local_bind_value(std::span<const BindBone> bind, int bone);

// One keyframe: its time and one value per bone.
struct Key {
    double time;
    std::vector<DQ> bones;
};
AnimationEntry animation(std::string name, const std::vector<Key>& keys);

// Keys of one bone whose element j at key k is (k + 1) * 10 + j, easy to tell apart.
AnimationEntry marker_animation(const std::vector<double>& times);
double marker(int key, int j);

// A chain rig: bone b at (b, 0, 0) in the bind pose, each bone's parent the one before it.
std::vector<BindBone> chain_rig(int bones);

// Registers records and removes them afterwards; messages are captured.
class RigTest : public ::testing::Test {
  protected:
    void TearDown() override;
    int make_model(std::vector<BindBone> bind, std::vector<AnimationEntry> animations);
    ModelRecord& record(int model) { return *kaz_model_get(model); }

    rt::LogCapture log;
    std::vector<int> models_;
};

// Every element within tol.
void expect_near(std::span<const double> got, std::span<const double> want, double tol = 1e-12);

}  // namespace kaz_test
