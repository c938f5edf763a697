#pragma once
// The compiled-model writer.
#include <string_view>

// Writes a model that kaz_compile_end has just compiled as a model file in its compiled form (magic
// "BelunsModelFormat 3.0", compiled flag 1, textures named after their pages, not embedded) to
// game_save_id + filename_name(fileName), puts that path on the clipboard, saves every page it names
// as game_save_id + "KAZ compiled models\" + name + ".png" (creating the folder when missing), and
// freezes the model's vertex buffers. Runs only inside kaz_compile_end's export step, while
// KAZ_compiledTexMap names the pages.
//
// Texture entries: submodel i's texture at i, its normal map at modNum + i, and the reflection map of
// material row j at 2 modNum + j (rows without one, before the last row that has one, hold an entry
// "NoTexture" that names no image). A texture that has no page (an id naming no entry, or -1) is
// written as "NoTexture" and referred to by the empty name, so the reader gives -1 for it again.
//
// Returns 0 when written; -1 (with "Failed to export KAZ model <name>: <reason>" on the debug output
// and nothing written) for an id that names no model, a file name that is not a plain name, or a
// model too large for the format's one-byte counts. Every file is replaced whole or left as it was
// (kaz/runtime/file_replace.h): when a page or the model file cannot be written, the runtime reports the
// failed write, the model file is not written (an older one stays as it was) and -1 is returned with
// "Failed to export KAZ model <name>: ..." naming the file.
int kaz__export_compiled_model(int model, std::string_view fileName);
