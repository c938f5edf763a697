#pragma once
// The bone walk from local values to skinning values, shared by sampling and poses.
#include <span>
#include <vector>

#include "model/model_record.h"

// Rewrites `bones` (8 values per bone, bone b's local dualquat) in place into skinning values: bone
// b's model-space value W = P L (P its parent's W; the root's P is its own bind value), then
// S = W conj(bind), made unit by kaz__normalize_skinning. Walks bones 0 .. count - 1 in order; the
// bind pose must have `count` entries and `bones` 8 * count values. A bone whose parent is not posed
// before it (its index is not below the bone's, or names no bone) is taken relative to that parent's
// bind value, or its own when the index names no bone, as the root is. `world` is scratch.
void kaz__skin_bones(std::span<double> bones, const std::vector<BindBone>& bindPose, int count,
                     std::vector<double>& world);

// Makes S (8 values) unit: rotation length l; below 1e-5 the rotation becomes [1, 0, 0, 0] and the
// dual part loses its component along it (its first value becomes 0); otherwise both parts are
// divided by l after the dual part's component along the rotation is removed.
void kaz__normalize_skinning(double* S);
