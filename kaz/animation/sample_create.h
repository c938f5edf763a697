#pragma once
// Samples: the per-bone skinning values that kaz_model_draw sends as boneDQ.
//
// A sample is 8 values per bone, the bone's skinning dualquat (its posed model-space value times the
// conjugate of its bind value, made unit; identity for a bone in its bind pose), then the animation
// index, then the model id. A model with n bones gives 8n + 2 values. The error sample, a sample
// without bones, is [animation, model].

#include <span>
#include <vector>

// The sample of an animation at time t (in cycles, wrapped into 0..1).
//
// A baked animation (animation_linearize.h) blends the two baked samples around t, whatever the mode
// and without needing a bind pose. Any other is interpolated from its keyframes in the interpolation
// mode (interpolation.h), and its bones walked from the root.
//
// A model without bones reports "Script kaz_sample_create failed: Trying to generate sample for
// nonexisting animation" and gives the error sample; so do a model id that names nothing, an
// animation index the model does not have and an animation without keys.
std::vector<double> kaz_sample_create(int model, int animation, double interpolation, double t);

// The same sample written into out, allocating nothing. out must hold the sample (8n + 2 values for
// n bones; a baked sample's length; 2 for the error sample). Returns the number of values written, or
// 0 with a debug message when out is shorter (nothing is written then).
std::size_t kaz_sample_create(int model, int animation, double interpolation, double t,
                              std::span<double> out);
