#pragma once
// The bounds that the walks of a region tree keep to, whatever the data hold: the greatest depth of a
// descent and the greatest number of passes of the segment cast's walk. Sound trees never come near
// either; they keep a damaged tree's walk finite.
#include <cstdint>

// Deeper than any tree whose cells hold distinct float coordinates; only a loop in a damaged tree
// reaches it.
inline constexpr int kMaxRegionDepth = 128;

// The bound of the segment cast's walk for a tree of `values` values. The walk takes two passes for
// each node it enters (one to go down, one to come back), and on a sound tree it enters each node
// once (a few times at most where the segment runs within 1e-10 of a mid-plane), while a tree holds
// no more nodes than values: a sound tree never comes near 8 passes a value. Only a damaged tree
// whose child values lead back up reaches it.
constexpr std::int64_t kaz_cast_ray_pass_limit(std::int64_t values) {
    return 8 * (values > 0 ? values : 0) + 8;
}
