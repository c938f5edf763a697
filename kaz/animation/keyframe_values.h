#pragma once
// Interpolating every bone's local value of a keyframe grid at a key choice.
#include <cstddef>

#include <kaz/animation/interpolation.h>
#include <kaz/animation/key_choice.h>
#include <kaz/model/model_record.h>

// The two curve forms: the pose's, written term by term, and the sampler's, kaz_quadratic_bezier.
// They differ only in rounding.
enum class KazCurveForm { pose, sample };

// Writes 8 values per bone of the grid into out (8 * grid.boneCount values). A key's values for all
// bones lie together in the grid, so each mode is one pass over 8 * boneCount values.
void kaz__interpolate_keys(const KeyframeGrid& grid, KazInterpolation mode, const KazKeyChoice& keys,
                           KazCurveForm form, double* out);
