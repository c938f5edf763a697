#pragma once
// The model file reader.
#include <string_view>

// Loads a ".kaz" model file into a new model record (kaz/model/model_record.h) and returns its id, or -1
// when no file is found. The file is looked for first as game_save_id + "KAZ compiled models\" + its
// file name, then at the path itself.
//
// Only a file's embedded textures need the GPU (their pixels go through a surface): the vertex buffers
// keep their bytes until first drawn, and compiled textures are page images read into sprites. A file
// without embedded textures, a collision level for instance, loads with no GL context, and none is
// opened for it. When an embedded texture's pixels need a context and none can be opened (no GL
// library, or the driver gives none; kaz/runtime/gpu/context.h), the load reports "Failed to load KAZ
// model <name>: <reason>" and returns -1; no record is left for it.
//
// A file whose magic is neither "BelunsModelFormat 3.0" nor "BelunsModelFormat 4.0" gets a message
// box and an empty, registered record (ModelRecord::loaded false). Any other file is read section by
// section. The file is outside input: a read past its end gives 0 with the runtime's report, and a
// size or count that cannot fit in the bytes that are left, a texture name that could leave the
// compiled-models folder, or a bone that names no bone, marks the file damaged: the sections read so
// far are kept, the rest stay empty, and "Failed to load KAZ model <name>: <reason>" is reported
// instead of the success message. A file larger than 4 GiB (past the reach of the format's 32-bit
// offsets) is refused so before it is read, and so is a block of 2 GiB or more in a larger file
// (kaz/model/model_file_reader.h). Never crashes, never allocates by an unchecked size.
//
// A compiled file's texture entries name page images; an image that is missing or cannot be read
// marks the file damaged too (the entry is kept without a sprite), unless the entry's name is
// kKazNoTexturePage.
//
// Threads: a load is one of the toolkit's calls made one at a time, and casts on other models may
// run beside it on other threads (kaz/collision/cast_ray.h says what they may be); a model is cast on
// another thread once its load has returned. A load that needs GL (a file's embedded textures) runs
// on the thread that opened the GL context, where the context is current.
int kaz_model_load(std::string_view path);

// The name a compiled file gives a texture entry for a texture that lies on no page: no image is
// expected under it, and its entry has no sprite.
inline constexpr char kKazNoTexturePage[] = "NoTexture";
