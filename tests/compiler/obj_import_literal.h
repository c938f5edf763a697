#pragma once
// The OBJ importer in its first, literal form: line by line through the runtime's text-file reads,
// every field cut out as a new string, every corner text kept and parsed again after the file. It
// is the oracle of the importer's fast form (kaz/compiler/obj_import.h), which must give the same vertex
// bytes and the same reports on any text. It keeps its own copy of each part that a fast form
// replaced (the line reads, the number reading, the corner rule, the statements, the vertex writes);
// the parts that were never rewritten (kaz__obj_replace_all, kaz__obj_count,
// kaz_add_vertex_obsolete) are the library's own, tested on their own in obj_import_test.cpp.
#include <string_view>

#include <kaz/runtime/gpu/handles.h>

namespace kaz_test {

// What kaz_model_load_obj_obsolete was: a new unfrozen KAZ_format vertex buffer, or an invalid handle
// and "Failed to load model <name>" when the file does not exist.
rt::VertexBuffer obj_import_literal(std::string_view fileName);

// Its reading of a number at the start of a text.
double obj_real_literal(std::string_view text);

}  // namespace kaz_test
