#pragma once
// Region lookup: the triangles listed in the leaf of a model's region tree that holds a point.
// The point is relative to the region origin (the caller subtracts it). At each level the axes are
// tested in the order x, y, z against the half edge with the tolerant x >= h, so a point on a
// splitting plane, or less than 1e-10 below it, goes to the upper half; a point outside the root
// cube ends in the boundary leaf reached by clamping.
//
// The result holds the leaf's triangle numbers in list order; an empty result is the system's -1
// (an empty leaf). Damaged trees give a defined answer instead of looping or reading outside the
// tree: a child index outside the tree, a descent deeper than kMaxRegionDepth levels (a child value
// that leads back up), or a leaf index outside the tree gives the empty result, and a leaf count
// larger than the values that follow it is cut to those values.
#include <span>
#include <vector>

#include <kaz/collision/data/region_tree.h>
#include <kaz/runtime/buffer.h>

// On the unpacked form (colRegionList: value i at element i).
std::vector<double> kaz__collision_get_region(std::span<const double> list, double x, double y, double z);
// On the buffer form (value i at byte 4i). Child values are read with buffer_peek; the leaf list is
// read with a seek and reads, which leave the read position 4 bytes past its last triangle number
// (4 * l + 4 + 4 * n for a leaf list at index l with n triangles).
std::vector<double> kaz__collision_get_region_buffer(rt::Buffer buffer, double x, double y, double z);

// The leaf lookup of the nearest-surface-point search, on the unpacked form: like
// kaz__collision_get_region, but an empty leaf at index L redirects once to the leaf list whose index
// is the value at L + 1 (an empty or invalid second leaf gives the empty result).
std::vector<double> kaz__collision_get_nearest_region(std::span<const double> list, double x, double y,
                                                      double z);
