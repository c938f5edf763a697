// Workload W1 of the benchmark workloads: a 64-bone rig with two random 32-key layers and 10,000
// sample times, built exactly as the workload defines it, and the check sum its answers are given in.
#pragma once

#include <cmath>
#include <span>
#include <vector>

namespace kaz::bench {

struct W1Workload {
    int keyframeModel = -1;  // animation 0 is layer A, animation 1 layer B, both unbaked
    int bakedModel = -1;     // the same two layers, each baked with 60 frames (linear clamped)
    std::vector<double> times;
    double amount = 0;  // the blend amount 0.7, stored as float like every workload value
};

// Built on first use and kept for the program's life.
const W1Workload& w1_workload();

// The workload's check of one sample: each bone's 8 values normalised as a dual quaternion, the
// x + y + z of its translation, summed over the bones.
double w1_translation_sum(std::span<const double> sample);

// The workload's answers, the check summed over the 10,000 times, as given: to `decimals` places.
struct W1Answer {
    double sum;
    int decimals;
    bool matches(double computed) const {
        const double scale = std::pow(10.0, decimals);
        return std::nearbyint(computed * scale) == std::nearbyint(sum * scale);
    }
};
inline constexpr W1Answer kW1Keyframe{137470.475, 3};  // layer A, linear clamped
inline constexpr W1Answer kW1Blend{89098.425, 3};      // kaz_sample_blend(A, B, 0.7) of keyframe samples
inline constexpr W1Answer kW1Baked{149924.9325, 4};    // the same blend of the baked samples

}  // namespace kaz::bench
