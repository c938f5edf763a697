#pragma once
// Collision data of a model (ModelRecord, kaz/model/model_record.h) and the scripts that read one triangle.
//
// Triangle table: one 48-byte record (KAZ_colTriBytes) per triangle, twelve little-endian 32-bit floats:
// vertices A, B, C (relative to the region origin) and the unit normal along (B - A) x (C - A).
// Region tree: 32-bit floats. Values 0-7 are the header: 0 the root's child value, 1-3 the origin
// (minimum corner of the root cube, model space), 4 the root edge, 5-6 reserved, 7 the triangle
// count. From value 8 on: blocks of eight child values (octant x + 2y + 4z, upper half = 1) and leaf
// lists [count, triangle numbers...]. A child value above 0.5 is a block index, any other value v
// names the leaf list at index -v.
//
// Two storage forms: the byte buffers as loaded (colTriBuffer, colRegionBuffer) and the unpacked form
// (colTriGrid, colRegionList) that kaz_collision_optimize (kaz/collision/collision_optimize.h) makes. The
// public queries use the unpacked form once it exists, and their buffer twins otherwise.
#include <array>
#include <span>

#include <kaz/math/real_array.h>
#include <kaz/runtime/buffer.h>

// The unpacked triangle table: element i holds triangle i's 12 values.
using ColTriGrid = std::span<const std::array<double, 12>>;

// The 12 values of triangle `number` (truncated toward zero) of the grid: A, B, C and n. A number
// outside the grid gives 12 zeros.
kaz::RealArray kaz__collision_get_triangle(ColTriGrid grid, double number);

// The 12 values of record `number` of the triangle buffer, read from byte 48 * number (the number
// truncated toward zero); leaves the read position after the record. Reads past the end give 0 with
// the runtime's report; a negative offset is clamped to 0 by the seek.
kaz::RealArray kaz__collision_get_triangle_buffer(rt::Buffer buffer, double number);
// The first 9 values (the vertices) of the same record; leaves the position 36 bytes after its start.
kaz::RealArray kaz__collision_get_triangle_fast_buffer(rt::Buffer buffer, double number);
// The same as kaz__collision_get_triangle_fast_buffer (kept under its historical spelling).
kaz::RealArray kaz__colision_get_triangle_fast(rt::Buffer buffer, double number);
