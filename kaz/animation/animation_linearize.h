#pragma once
// Baking an animation into samples.

// Stores in the animation's linearizedSamples the samples kaz_sample_create gives at the times
// i / frames, for i = 0, 1, ... while i is not above frames (with 1e-10 tolerance): floor(frames) + 1
// samples, the last at time 1 for a whole frames. From then on kaz_sample_create blends these. The
// samples are all made before the slot is replaced, so baking a baked animation resamples the earlier
// bake (and ignores the interpolation mode).
//
// A negative frames (or NaN) stores nothing and unbakes the animation: it is sampled from its
// keyframes again. A frames from 0 to below 1 bakes two samples, at times 0 and 1, as a frames of 1
// does: the sampler needs two neighbours. A frames above kKazMaxBakeFrames, a model id that names
// nothing or an animation index the model does not have are refused with a debug message and change
// nothing. Returns 0.
inline constexpr double kKazMaxBakeFrames = 100000;
double kaz_animation_linearize(int model, int animation, double interpolation, double frames);
