#pragma once
// The texture-page compiler. A compile is three calls on loaded models:
//   kaz_compile_start();
//   kaz_compile_add_model(a); kaz_compile_add_model(b); ...
//   kaz_compile_end(maxPageSize, finePageGrowth, exportModels);
// kaz_compile_end packs the loose textures, normal maps and reflection maps of the models into square
// texture pages, registers for every packed texture a new entry (flag 1, the old name + "Compiled")
// pointing at its rectangle on its page sprite, makes the models use those entries, merges each
// model's submodels that share a material index and a texture into one vertex buffer and, when
// asked, writes every model with kaz__export_compiled_model (kaz/compiler/export_compiled_model.h).
// The entered models and their sprites must stay alive until kaz_compile_end returns.
//
// A compile leaves the pictures of the models it did not compile alone. Its pages are numbered after
// the "CompiledTex<N>.png" pages already saved (kaz/compiler/compile_globals.h), so an earlier compile's
// files are never written over; and where an earlier compile's page still holds the entry
// "<name>Compiled", the new entry is "<name>Compiled2" (or the next number that is free).

// Opens a compile with an empty model list, sprite queue and name map (an open compile's state is
// dropped). Returns 0.
int kaz_compile_start();

// Enters a loaded model and queues its loose textures (flag 0.5 or below), the normal maps of those
// submodels, and the reflection maps of its type 4 and 5 materials; each sprite is queued once. The
// textures of a submodel whose texture lies on a page already (flag above 0.5) only get export names;
// such a submodel of a type 2 or 5 material whose normal map is "NomDefault" gets a private copy of
// the default normal map, one per model. Refused with a debug message: a model read from a compiled
// file ("kaz_compile_add_model: Model <id> has already been compiled."), an id that names no model,
// or no open compile. A texture id that names no registry entry is skipped. Returns 0.
int kaz_compile_add_model(int model);

// Packs, remaps, merges and exports (see above), then closes the compile. Leaves depth writing,
// depth testing and culling off and the blend mode normal. With nothing queued: "No models to
// compile" and nothing changes. A new page larger than maxPageSize, or a sprite too large for any
// page, ends the program with show_error (rt::FatalError). Returns 0.
int kaz_compile_end(double maxPageSize, double finePageGrowth, double exportModels);
