#pragma once
// The texture registry: every texture of every loaded model, in one global list, KAZ_textureList
// (kaz/model/globals.h). A texture is a sprite with a unique name, a flag and the rectangle that places it
// on its sprite. Its id is the position of its entry's first slot in the flat list the toolkit was
// designed around, 7 slots an entry: entry k has id 7k. kaz_init registers "TexDefault" (id 0) and
// "NomDefault" (id 7); later textures get 14, 21, ... Entries are never removed, so an id is never
// reused; -1 stands for no texture.
#include <string>
#include <string_view>

#include <kaz/runtime/gpu/handles.h>

struct TextureEntry {
    rt::Sprite sprite{};  // sub-image 0 is the texture; invalid (-1) when registered so or released
    std::string name{};   // unique key
    double flag = 0;      // stored for callers (1: lies on a texture page); the registry never reads it
    double uOffset = 0, vOffset = 0, uScale = 1, vScale = 1;  // the rectangle on the sprite
};

inline constexpr int kTextureSlots = 7;
inline constexpr int kaz__texture_id(int entry) {
    return entry * kTextureSlots;
}
// The entry of a texture id, or nullptr when the id names no entry (negative, not a multiple of 7,
// past the end).
TextureEntry* kaz__texture_entry(int id);

// Registers a texture and returns its id. The sprite then belongs to the registry. A name already
// registered keeps its id, flag and rectangle: the debug output gets "Trying to add a sprite <name>
// that already exists! The sprite has been replaced instead", the old sprite is deleted unless it is
// the very sprite being stored (or still used by another entry), and the new one is stored.
int kaz_texture_add(rt::Sprite sprite, std::string_view name, double flag);

// Sets the rectangle of a texture; returns 0. An id that names no entry does nothing.
int kaz_texture_set_size(int id, double uOffset, double vOffset, double uScale, double vScale);

// The id of the texture registered under that name, or -1.
int kaz_texture_get_index(std::string_view name);

// The name of a texture, also after its sprite was released; "TextureNotInKAZSystem" for an id that
// names no entry.
std::string kaz_texture_get_name(int id);

// Deletes the sprites of the textures that no model of KAZ_modelList uses (as a submodel's texture or
// normal map, or the reflection map of a material of type 4 or 5) and sets them to -1; the entries
// stay. "TexDefault" and "NomDefault" are always kept. Returns 0.
int kaz_texture_delete_unused();
