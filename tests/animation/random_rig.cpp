/*
 * Draws random bind poses, animations, times, modes and blend amounts for tests, with awkward
 * values mixed in on purpose, and compares results bit by bit. A rigid motion is the raw material:
 * key values are drawn from it and often damaged, and bind poses and animations are built from
 * those. The time draw takes the key times of an animation, so that many times fall on or right
 * beside a key. Repeating an entry in a list of choices is how a draw is weighted.
 */
#include "tests/animation/random_rig.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>

namespace kaz_test {

::testing::AssertionResult SameBits(std::span<const double> got, std::span<const double> want) {
    // Comes first because the loop indexes both spans by the length of one.
    if (got.size() != want.size())
        return ::testing::AssertionFailure() << "length " << got.size() << ", want " << want.size();
    for (std::size_t i = 0; i < got.size(); ++i) {
        // Any NaN matches any other, since arithmetic does not fix the sign and payload bits of a
        // NaN.
        if (std::isnan(got[i]) && std::isnan(want[i])) continue;
        // Comparing bits tells -0.0 from 0.0, which == would treat as equal.
        if (std::bit_cast<std::uint64_t>(got[i]) != std::bit_cast<std::uint64_t>(want[i])) {
            std::ostringstream out;
            // 17 digits are enough to tell any two different doubles apart in the message.
            out.precision(17);
            out << "element " << i << " is " << got[i] << ", want " << want[i];
            return ::testing::AssertionFailure() << out.str();
        }
    }
    return ::testing::AssertionSuccess();
}

DQ RandomRig::rigid() {
    double x, y, z, l;
    do {
        x = uniform(-1, 1), y = uniform(-1, 1), z = uniform(-1, 1);
        // Short vectors are drawn again so that the division below keeps the axis accurate and
        // never divides by 0.
        l = std::sqrt(x * x + y * y + z * z);
    } while (l < 0.1);
    return unit(kaz_test::rigid(uniform(-4, 4), {x / l, y / l, z / l},
                                {uniform(-3, 3), uniform(-3, 3), uniform(-3, 3)}));
}

DQ RandomRig::key_value(bool wild) {
    DQ q = rigid();
    // Kinds 0 to 11 stay rigid: 12 of 20, or 12 of 24 when wild. Kinds 20 to 23, the ones with
    // NaN, infinity, 1e300 or a subnormal, come up only when wild.
    const int kind = below(wild ? 24 : 20);
    if (kind < 12) return q;
    switch (kind) {
        case 12:
        case 13:
            for (double& v : q) v *= uniform(0.2, 3);  // not unit
            return q;
        case 14:
            for (double& v : q) v *= 1e-6;  // rotation shorter than the sampler's threshold
            return q;
        case 15:
            return {};
        case 16:
            // Equal to the identity under == but not in its bits, which exposes shortcuts that
            // treat the two alike.
            return {-0.0, 0, -0.0, 1, 0, -0.0, 0, -0.0};
        case 17:
            return {0, 0, 0, 1, uniform(-1, 1), 0, uniform(-1, 1), 0};  // a pure translation
        case 18:
            q[static_cast<std::size_t>(below(8))] = 0;
            return q;
        case 19:
            return pick({DQ{0, 0, 0, -1, 0, 0, 0, 0}, DQ{1, 0, 0, 0, 0, 0, 0, 0}, kIdentity});
        case 20:
            q[static_cast<std::size_t>(below(8))] = std::numeric_limits<double>::quiet_NaN();
            return q;
        case 21:
            q[static_cast<std::size_t>(below(8))] =
                pick({1.0, -1.0}) * std::numeric_limits<double>::infinity();
            return q;
        case 22:
            // Its square overflows to infinity, as the square of the subnormal below underflows to
            // 0.
            q[static_cast<std::size_t>(below(8))] = 1e300;
            return q;
        default:
            q[static_cast<std::size_t>(below(8))] = 4e-320;  // subnormal
            return q;
    }
}

int RandomRig::bone_count() {
    return pick({1, 1, 2, 3, 4, 7, 16, 33, 64, 64, 64, 100});
}

std::vector<BindBone> RandomRig::bind_pose(int bones) {
    const int style = below(4);  // 0 identity, 1 identity with -0, 2 random, 3 mixed
    std::vector<BindBone> bind(static_cast<std::size_t>(bones));
    for (int b = 0; b < bones; ++b) {
        BindBone& bone = bind[static_cast<std::size_t>(b)];
        switch (style) {
            case 0:
                bone.dq = kIdentity;
                break;
            case 1:
                bone.dq = {-0.0, chance(0.5) ? -0.0 : 0.0, 0, 1, -0.0, 0, chance(0.5) ? -0.0 : 0.0, -0.0};
                break;
            case 2:
                bone.dq = rigid();
                break;
            default:
                bone.dq = chance(0.5) ? kIdentity : key_value(chance(0.1));
                break;
        }
        if (b == 0) {
            // The root is normally its own parent; the rest are parents out of range or, with more
            // than one bone, a later bone.
            bone.parent = chance(0.9) ? 0 : pick({-1, bones, 1});
        } else if (chance(0.9)) {
            // The usual parent has a lower index, so it comes before its child. The other draw
            // gives the bone itself, a later bone or an index outside the rig.
            bone.parent = below(b);
        } else {
            bone.parent = pick({b, b + 1, bones - 1, bones, -1, 1000});
        }
        bone.extra = below(256);
    }
    return bind;
}

int RandomRig::key_count() {
    return pick({1, 2, 3, 4, 5, 8, 32, 32});
}

AnimationEntry RandomRig::animation(int bones, int keys, bool wild) {
    std::vector<double> times;
    for (int k = 0; k < keys; ++k) times.push_back(u01());
    std::sort(times.begin(), times.end());
    // Must precede the edits below, as front() and back() need at least one time.
    if (times.empty()) {
        AnimationEntry none;
        none.name = "Keyless";
        none.grid.boneCount = bones;
        return none;
    }
    if (chance(0.6)) times.front() = 0;
    if (chance(0.3)) times.back() = 1;
    if (keys > 2 && chance(0.15)) times[1] = times[0];         // a zero time span
    if (keys > 2 && chance(0.1)) times[2] = times[1] + 5e-11;  // closer than the tolerance
    // Breaks the order on purpose, after the sort, so users of the animation can't rely on
    // ascending times.
    if (keys > 1 && chance(0.05)) std::swap(times[0], times[static_cast<std::size_t>(keys - 1)]);
    if (chance(0.15)) {  // evenly spaced, as the workload's keys
        // Five keys give 0, 0.25, 0.5, 0.75 and 1. A single key gets 0, as keys - 1 would be a
        // zero divisor.
        for (int k = 0; k < keys; ++k) times[static_cast<std::size_t>(k)] = keys > 1 ? k / (keys - 1.0) : 0;
    }
    AnimationEntry a;
    a.name = "Random";
    a.grid.boneCount = bones;
    a.grid.time = times;
    // All bones of one key lie together: bone b of key k is at k * bones + b.
    for (int k = 0; k < keys; ++k)
        for (int b = 0; b < bones; ++b) a.grid.values.push_back(key_value(wild));
    return a;
}

double RandomRig::time(const std::vector<double>& keyTimes) {
    const int kind = below(16);
    // Without keys it gives 0.5, since there is no index to draw.
    const auto key = [&] {
        return keyTimes.empty()
                   ? 0.5
                   : keyTimes[static_cast<std::size_t>(below(static_cast<int>(keyTimes.size())))];
    };
    switch (kind) {
        case 0:
            return key();
        case 1:
            return (key() + key()) / 2;
        case 2:
            // Offsets on both sides of the 1e-10 tolerance, so a time counts as the key in some
            // draws and as beside it in others.
            return key() + pick({1e-11, -1e-11, 2e-10, -2e-10});
        case 3:
            return pick({0.0, 1.0, -0.0, 1 + 1e-11, -1e-11, 1 + 2e-10, -2e-10, 0.99999, 0.999999});
        case 4:
            // At 1e17 doubles are 16 apart, so a wrap that steps by 1 would make no progress.
            return pick({2.0, 3.0, -1.0, -2.0, 1.25, -0.25, 1000.25, -1000.25, 1e17, -1e17});
        case 5:
            return pick({std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                         -std::numeric_limits<double>::infinity()});
        case 6:
            return uniform(-5, 5);
        default:
            return u01();
    }
}

double RandomRig::mode() {
    // Besides the four exact modes there are values within the tolerance of one, and values that
    // name no mode.
    return pick({0.0, 0.0, 1.0, 1.0, 2.0, 2.0, 3.0, 3.0, 1e-11, 1 - 1e-11, 2 + 5e-11, 0.5, -1.0, 7.0,
                 std::numeric_limits<double>::quiet_NaN()});
}

double RandomRig::amount() {
    // -0.5 and 2 lie outside 0 to 1, so they make a blend go past its ends.
    return pick({u01(), u01(), u01(), 0.0, 1.0, 0.5, 0.7, -0.5, 2.0, 1e-300,
                 std::numeric_limits<double>::quiet_NaN()});
}

}  // namespace kaz_test
