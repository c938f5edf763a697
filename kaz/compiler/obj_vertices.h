#pragma once
// The vertices of an OBJ text's faces (kaz/compiler/obj_statements.h) as the importer writes them.
// Internal to the compiler.
#include <kaz/compiler/obj_statements.h>
#include <kaz/runtime/gpu/handles.h>

// A new unfrozen vertex buffer of KAZ_format: three vertices per triangle, each face a fan around its
// first corner, the fan's last triangle first and each triangle in the reverse of the file's order.
// A vertex is its corner's position, normal and texture coordinate (element 0 of a list for an index
// past its end), then three colours of 0 with alpha 0.
rt::VertexBuffer kaz__obj_vertex_buffer(const ObjStatements& statements);
