#pragma once
// Mixing two samples of one model.
#include <span>
#include <vector>

#include <kaz/math/real_array.h>

class KazResultStorage;

// Every element of A, the trailing animation index and model id included, mixed with B's:
// A[k] * (1 - amount) + B[k] * amount. The result has A's length; amount is not clamped. Where B is
// shorter than A, A's elements past B's end are kept as they are. An empty A gives an empty result
// (the "no sample" value).
std::vector<double> kaz_sample_blend(kaz::Reals A, kaz::Reals B, double amount);
// The same into out, which must hold |A| values and not overlap A or B; allocates nothing. Returns
// the number of values written (|A|), or 0 with a debug message when out is shorter.
std::size_t kaz_sample_blend(kaz::Reals A, kaz::Reals B, double amount, std::span<double> out);

// Bone by bone: each bone's 8 values mixed as above, then normalised like kaz_dualquat_normalize (a
// rotation part of length at most 1e-10 becomes [1, 0, 0, 0]). The result holds the bone values only,
// 8 * (|A| / 8) of them, without the animation index and model id: draw it, but do not hand it to a
// script that reads the model from a sample's end. Fewer than 8 elements in A give an empty result.
// Missing elements of B read as A's own.
std::vector<double> kaz_sample_blend_normalized(kaz::Reals A, kaz::Reals B, double amount);
// The same into out, which must hold 8 * (|A| / 8) values and not overlap A or B; allocates nothing.
// Returns the number of values written, or 0 with a debug message when out is shorter.
std::size_t kaz_sample_blend_normalized(kaz::Reals A, kaz::Reals B, double amount, std::span<double> out);

// The body of kaz_sample_blend, for the baked road of kaz_sample_create.
void kaz__sample_blend(kaz::Reals A, kaz::Reals B, double amount, KazResultStorage& storage);
