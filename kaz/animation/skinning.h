#pragma once
// The bone walk from local values to skinning values, shared by sampling and poses.
#include <cstddef>

#include <kaz/model/bind_pose.h>

// Writes into out (8 values per bone) the skinning values of bones 0 .. count - 1 whose local
// dualquats are in local (8 per bone): bone b's model-space value W = P L (P its parent's W; the root's
// P is its own bind value), then S = W conj(bind), made unit by kaz__normalize_skinning. A bone whose
// parent is not posed before it (its index is not below the bone's, or names no bone) is taken
// relative to that parent's bind value, or its own when the index names no bone, as the root is. The
// bind pose must have at least `count` bones. local may be out itself (the walk then works in place)
// but must not overlap it otherwise. Allocates nothing: out holds the model-space values until the
// second pass turns them into skinning values.
void kaz__skin_bones(const double* local, double* out, const BindPose& bindPose, std::size_t count);

// Makes S (8 values) unit: rotation length l; below 1e-5 the rotation becomes [1, 0, 0, 0] and the
// dual part loses its component along it (its first value becomes 0); otherwise both parts are
// divided by l after the dual part's component along the rotation is removed.
void kaz__normalize_skinning(double* S);
