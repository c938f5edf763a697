#pragma once
// The older importer of Wavefront OBJ text files.
#include <string_view>

#include <kaz/runtime/gpu/handles.h>

// Reads an OBJ file into a new vertex buffer of KAZ_format (three vertices per triangle, unfrozen,
// owned by the caller). "v ", "vn", "vt" and "f " lines are read, anything else is skipped. y and z
// of positions and normals are exchanged, v becomes 1 - v, and every face is a fan around its first
// corner, each triangle in the reverse of the file's order. Corners are "p", "p/t", "p/t/n" or
// "p//n" (1-based; faces may name vertices that come after them); an index that names no element
// (0, negative, past the end, not a number) reads 0 for its components (1 for the flipped v).
// An invalid handle and "Failed to load model <name>" when the file does not exist.
rt::VertexBuffer kaz_model_load_obj_obsolete(std::string_view fileName);

// Writes one complete KAZ_format vertex into a buffer between vertex_begin and vertex_end: position,
// normal, texture coordinate, then three colours: 0 with alpha 0, then (colour2, alpha2) and
// (colour3, alpha3), each 0 with alpha 0 when not given. Returns 0.
int kaz_add_vertex_obsolete(rt::VertexBuffer buffer, double x, double y, double z, double nx, double ny,
                            double nz, double u, double v);
int kaz_add_vertex_obsolete(rt::VertexBuffer buffer, double x, double y, double z, double nx, double ny,
                            double nz, double u, double v, double colour2, double alpha2);
int kaz_add_vertex_obsolete(rt::VertexBuffer buffer, double x, double y, double z, double nx, double ny,
                            double nz, double u, double v, double colour2, double alpha2, double colour3,
                            double alpha3);
