/*
 * Keeps the global texture list, found by unique name or by an id computed from the entry's
 * position. Several entries may hold one sprite, so both replacing and bulk releasing first take
 * the sprite out of the entry and then delete it only if no entry still holds it. Bulk release
 * judges use by the models in KAZ_modelList alone, so a model must be listed before the call for
 * its textures to count as used.
 */
#include <kaz/model/texture_registry.h>

#include <algorithm>
#include <cstddef>

#include <kaz/model/globals.h>
#include <kaz/model/model_record.h>
#include <kaz/runtime/gpu/texture.h>
#include <kaz/runtime/numeric.h>
#include <kaz/runtime/report.h>

namespace {

int entry_of_name(std::string_view name) {
    const auto found = std::find_if(KAZ_textureList.begin(), KAZ_textureList.end(),
                                    [&](const TextureEntry& e) { return e.name == name; });
    return found == KAZ_textureList.end() ? -1 : static_cast<int>(found - KAZ_textureList.begin());
}

// Entries can share a sprite (the same page image under several names), so one is deleted only when
// its last holder lets go of it.
bool held_by_any_entry(rt::Sprite sprite) {
    return std::any_of(KAZ_textureList.begin(), KAZ_textureList.end(),
                       [&](const TextureEntry& e) { return e.sprite == sprite; });
}

// The caller must overwrite its own entry first: an entry that still stores the sprite counts as a
// holder and would keep it from being deleted.
void release_sprite_if_unheld(rt::Sprite sprite) {
    if (rt::sprite_exists(sprite) && !held_by_any_entry(sprite)) rt::sprite_delete(sprite);
}

bool used_by(const ModelRecord& model, int id) {
    for (std::size_t j = 0; j < model.texInd.size(); ++j) {
        if (model.texInd[j] == id) return true;
        // nomInd may be shorter than texInd, so its bound is tested separately.
        if (j < model.nomInd.size() && model.nomInd[j] == id) return true;
    }
    for (const MaterialRow& row : model.material) {
        // For other material types the reflectionMap value is ignored, so a leftover id there does
        // not keep a texture's sprite.
        const bool hasReflectionMap = rt::equal(row.type, 4) || rt::equal(row.type, 5);
        if (hasReflectionMap && row.reflectionMap == id) return true;
    }
    return false;
}

bool used_by_a_listed_model(int id) {
    for (const int modelId : KAZ_modelList) {
        const ModelRecord* model = kaz_model_get(modelId);
        if (model && used_by(*model, id)) return true;
    }
    return false;
}

}  // namespace

TextureEntry* kaz__texture_entry(int id) {
    // The sign test is needed besides the remainder: -7 leaves remainder 0 and would become a huge
    // index in the cast. Id 14 gives entry 2, while 15 is refused. The returned pointer points
    // into the list's storage, so adding a texture may invalidate it.
    if (id < 0 || id % kTextureSlots != 0) return nullptr;
    const std::size_t entry = static_cast<std::size_t>(id / kTextureSlots);
    return entry < KAZ_textureList.size() ? &KAZ_textureList[entry] : nullptr;
}

int kaz_texture_add(rt::Sprite sprite, std::string_view name, double flag) {
    const int entry = entry_of_name(name);
    if (entry < 0) {
        KAZ_textureList.push_back(TextureEntry{.sprite = sprite, .name = std::string(name), .flag = flag});
        return kaz__texture_id(static_cast<int>(KAZ_textureList.size()) - 1);
    }
    rt::show_debug_message("Trying to add a sprite " + std::string(name) +
                           " that already exists! The sprite has been replaced instead");
    TextureEntry& existing = KAZ_textureList[static_cast<std::size_t>(entry)];
    const rt::Sprite old = existing.sprite;
    existing.sprite = sprite;
    // Storing the very sprite the entry holds must keep it alive.
    if (old != sprite) release_sprite_if_unheld(old);
    return kaz__texture_id(entry);
}

int kaz_texture_set_size(int id, double uOffset, double vOffset, double uScale, double vScale) {
    if (TextureEntry* entry = kaz__texture_entry(id)) {
        entry->uOffset = uOffset;
        entry->vOffset = vOffset;
        entry->uScale = uScale;
        entry->vScale = vScale;
    }
    return 0;
}

int kaz_texture_get_index(std::string_view name) {
    const int entry = entry_of_name(name);
    return entry < 0 ? -1 : kaz__texture_id(entry);
}

std::string kaz_texture_get_name(int id) {
    const TextureEntry* entry = kaz__texture_entry(id);
    return entry ? entry->name : std::string("TextureNotInKAZSystem");
}

int kaz_texture_delete_unused() {
    for (std::size_t i = 0; i < KAZ_textureList.size(); ++i) {
        TextureEntry& entry = KAZ_textureList[i];
        if (entry.name == "TexDefault" || entry.name == "NomDefault") continue;
        if (!entry.sprite.valid()) continue;
        if (used_by_a_listed_model(kaz__texture_id(static_cast<int>(i)))) continue;
        const rt::Sprite sprite = entry.sprite;
        // Cleared before the release test so that this entry no longer counts as a holder. When
        // two unused entries share a sprite, the first turn leaves it alive and the second deletes
        // it.
        entry.sprite = rt::Sprite{};
        release_sprite_if_unheld(sprite);
    }
    return 0;
}
