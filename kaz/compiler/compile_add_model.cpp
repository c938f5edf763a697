#include <cmath>
#include <string>

#include <kaz/compiler/compile.h>
#include <kaz/compiler/compile_globals.h>
#include <kaz/model/model_record.h>
#include <kaz/model/texture_registry.h>
#include <kaz/runtime/gpu/texture.h>
#include <kaz/runtime/numeric.h>
#include <kaz/runtime/report.h>

namespace {

// The sprite of a texture id, invalid when the id names no entry or the entry has no live sprite.
rt::Sprite sprite_of(int id) {
    const TextureEntry* entry = kaz__texture_entry(id);
    if (!entry || !rt::sprite_exists(entry->sprite)) return rt::Sprite{};
    return entry->sprite;
}

// A sprite without pixels cannot be placed on a page, so only live sprites are queued.
void queue_sprite(rt::Sprite sprite) {
    if (!sprite.valid()) return;
    const double key = std::floor((rt::sprite_get_width(sprite) + rt::sprite_get_height(sprite)) / 2.0);
    if (!KAZ_texPagePriority.find_priority(sprite)) KAZ_texPagePriority.add(sprite, key);
}

bool uses_normal_map(const ModelRecord& model, int submodel) {
    const int row = kaz__submodel_material(model, submodel);
    if (row < 0) return false;
    const double type = model.material[static_cast<std::size_t>(row)].type;
    return rt::equal(type, 2) || rt::equal(type, 5);
}

// A submodel whose texture already lies on a page keeps it; its sprites only get export names.
void name_paged_submodel(ModelRecord& model, std::size_t i, int& defaultNormalCopy) {
    if (const rt::Sprite texture = sprite_of(model.texInd[i]); texture.valid()) {
        kaz__compiled_tex_name(texture);
    }
    if (i >= model.nomInd.size()) return;
    const rt::Sprite normal = sprite_of(model.nomInd[i]);
    if (!normal.valid()) return;
    if (!KAZ_compiledTexMap.contains(normal)) {
        kaz__compiled_tex_name(normal);
        return;
    }
    // The default normal map is shared by every model; each compiled model that lights with it gets a
    // copy of its own under a page name, so the copy is written out with the model.
    if (!uses_normal_map(model, static_cast<int>(i)) ||
        kaz_texture_get_name(model.nomInd[i]) != "NomDefault") {
        return;
    }
    if (defaultNormalCopy == -1) {
        const rt::Sprite copy = rt::sprite_duplicate(normal);
        const std::string name = kaz__next_compiled_tex_name();
        defaultNormalCopy = kaz_texture_add(copy, name, 1);
        model.nomInd[i] = defaultNormalCopy;
        KAZ_compiledTexMap[sprite_of(defaultNormalCopy)] = name;
    } else {
        model.nomInd[i] = defaultNormalCopy;
    }
}

}  // namespace

int kaz_compile_add_model(int modelId) {
    ModelRecord* model = kaz_model_get(modelId);
    if (!model) {
        rt::show_debug_message("kaz_compile_add_model: Model " + rt::string(modelId) + " does not exist.");
        return 0;
    }
    if (model->compiledFlag > 0.5) {
        rt::show_debug_message("kaz_compile_add_model: Model " + rt::string(modelId) +
                               " has already been compiled.");
        return 0;
    }
    if (!kaz__compile_is_open()) {
        rt::show_debug_message("kaz_compile_add_model: no compile is open; call kaz_compile_start first.");
        return 0;
    }
    KAZ_texPageModelList.push_back(modelId);

    int defaultNormalCopy = -1;
    const std::size_t submodels = std::min(model->vBuff.size(), model->texInd.size());
    for (std::size_t i = 0; i < submodels; ++i) {
        const TextureEntry* texture = kaz__texture_entry(model->texInd[i]);
        if (!texture) continue;
        if (texture->flag > 0.5) {
            name_paged_submodel(*model, i, defaultNormalCopy);
        } else {
            queue_sprite(sprite_of(model->texInd[i]));
            if (i < model->nomInd.size()) queue_sprite(sprite_of(model->nomInd[i]));
        }
    }
    for (const MaterialRow& row : model->material) {
        if ((rt::equal(row.type, 4) || rt::equal(row.type, 5)) && row.reflectionMap != -1) {
            queue_sprite(sprite_of(row.reflectionMap));
        }
    }
    return 0;
}
