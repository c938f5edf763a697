// The second half of kaz_compile_end: page sprites, texture remapping, submodel merging, export and
// clean-up, after the packing of kaz/compiler/page_packing.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <kaz/compiler/compile.h>
#include <kaz/compiler/compile_globals.h>
#include <kaz/compiler/export_compiled_model.h>
#include <kaz/compiler/page_packing.h>
#include <kaz/model/globals.h>
#include <kaz/model/model_record.h>
#include <kaz/model/texture_registry.h>
#include <kaz/runtime/gpu/draw.h>
#include <kaz/runtime/gpu/state.h>
#include <kaz/runtime/gpu/surface.h>
#include <kaz/runtime/gpu/texture.h>
#include <kaz/runtime/gpu/vertex.h>
#include <kaz/runtime/numeric.h>
#include <kaz/runtime/report.h>

namespace {

// Fine pages are scaled down to the largest power of two not above their side (at most
// maxPageSize); the others are taken as they are.
std::vector<rt::Sprite> make_page_sprites(const PackedPages& pages, double maxPageSize, bool fine) {
    std::vector<rt::Sprite> sprites;
    if (!fine) {
        for (const rt::Owned<rt::Surface>& page : pages.pageSurfaces) {
            const int side = rt::surface_get_width(page.get());
            sprites.push_back(
                rt::sprite_create_from_surface(page.get(), 0, 0, side, side, false, false, 0, 0));
        }
        return sprites;
    }
    const rt::Owned<rt::Surface> scratch(rt::surface_create(32, 32));
    for (const rt::Owned<rt::Surface>& page : pages.pageSurfaces) {
        const double pow2 = std::pow(2.0, std::floor(std::log2(rt::surface_get_width(page.get()))));
        const int s = std::max(1, static_cast<int>(std::min(pow2, maxPageSize)));
        rt::surface_resize(scratch.get(), s, s);
        rt::surface_set_target(scratch.get());
        rt::draw_surface_stretched(page.get(), 0, 0, s, s);
        rt::surface_reset_target();
        sprites.push_back(rt::sprite_create_from_surface(scratch.get(), 0, 0, s, s, false, false, 0, 0));
    }
    return sprites;
}

rt::Sprite sprite_of(int id) {
    const TextureEntry* entry = kaz__texture_entry(id);
    return entry ? entry->sprite : rt::Sprite{};
}

// The registry name of a texture moved onto `page`: its old name + "Compiled", unless an entry of
// that name shows a live sprite of another page, which an earlier compile made and its models still
// draw with (registering over it would delete that sprite): then the first of that name + "2", "3",
// ... that is free, released or on this page.
std::string name_on_page(const std::string& oldName, rt::Sprite page) {
    const std::string name = oldName + "Compiled";
    for (int n = 1;; ++n) {
        const std::string candidate = n == 1 ? name : name + std::to_string(n);
        const TextureEntry* entry = kaz__texture_entry(kaz_texture_get_index(candidate));
        if (!entry || !rt::sprite_exists(entry->sprite) || entry->sprite == page) return candidate;
    }
}

struct Remap {
    rt::Sprite from;  // the packed sprite
    rt::Sprite page;  // its page sprite
    double u, v, uScale, vScale;

    // Points a texture id that shows the packed sprite at the sprite's rectangle on its page.
    void apply(int& id) const {
        if (id == -1 || !from.valid() || sprite_of(id) != from) return;
        kaz__compiled_tex_name(page);
        const int moved = kaz_texture_add(page, name_on_page(kaz_texture_get_name(id), page), 1);
        kaz_texture_set_size(moved, u, v, uScale, vScale);
        id = moved;
    }
};

// Submodel by submodel, texture before normal map, then the material rows: the order in which the
// new entries are registered, and so their ids.
void remap_model(ModelRecord& model, const Remap& remap) {
    const std::size_t submodels = std::max(model.texInd.size(), model.nomInd.size());
    for (std::size_t i = 0; i < submodels; ++i) {
        if (i < model.texInd.size()) remap.apply(model.texInd[i]);
        if (i < model.nomInd.size()) remap.apply(model.nomInd[i]);
    }
    for (MaterialRow& row : model.material) remap.apply(row.reflectionMap);
}

// The material index as the submodel stores it, whether or not it names a row (rows are read only
// where drawn or written); -1 for a submodel past the end of matInd, which has none.
int stored_material_index(const ModelRecord& model, std::size_t submodel) {
    return submodel < model.matInd.size() ? model.matInd[submodel] : -1;
}

// Submodels of one material index and one texture become one vertex buffer, the vertices of the later
// ones appended directly after the first one's; the group takes the first one's normal map and
// visibility.
void merge_submodels(ModelRecord& model) {
    struct Group {
        std::pair<int, int> key;  // material index, texture id
        std::size_t first;
        rt::Owned<rt::Buffer> bytes;
    };
    std::vector<Group> groups;
    for (std::size_t i = 0; i < model.vBuff.size(); ++i) {
        rt::Owned<rt::Buffer> bytes(rt::buffer_create_from_vertex_buffer(model.vBuff[i], rt::buffer_grow, 1));
        rt::vertex_delete_buffer(model.vBuff[i]);
        const int texture = i < model.texInd.size() ? model.texInd[i] : -1;
        const std::pair<int, int> key{stored_material_index(model, i), texture};
        const auto found =
            std::find_if(groups.begin(), groups.end(), [&](const Group& g) { return g.key == key; });
        if (found == groups.end()) {
            groups.push_back({key, i, std::move(bytes)});
            continue;
        }
        const int n = rt::buffer_get_size(found->bytes.get());
        const int size = rt::buffer_get_size(bytes.get());
        rt::buffer_resize(found->bytes.get(), n + size);
        rt::buffer_copy(bytes.get(), 0, size, found->bytes.get(), n);
    }
    auto at = [](const auto& values, std::size_t i, auto none) {
        return i < values.size() ? values[i] : none;
    };
    std::vector<rt::VertexBuffer> vBuff;
    std::vector<double> visible;
    std::vector<int> matInd, texInd, nomInd;
    for (const Group& g : groups) {
        vBuff.push_back(rt::vertex_create_buffer_from_buffer(g.bytes.get(), KAZ_format));
        visible.push_back(at(model.Visible, g.first, 1.0));
        matInd.push_back(g.key.first);
        texInd.push_back(g.key.second);
        nomInd.push_back(at(model.nomInd, g.first, -1));
    }
    model.vBuff = std::move(vBuff);
    model.Visible = std::move(visible);
    model.matInd = std::move(matInd);
    model.texInd = std::move(texInd);
    model.nomInd = std::move(nomInd);
}

void close_compile() {
    KAZ_texPageModelList.clear();
    KAZ_texPagePriority.clear();
    KAZ_compiledTexMap.clear();
    kaz__compile_set_open(false);
}

}  // namespace

int kaz_compile_end(double maxPageSize, double finePageGrowth, double exportModels) {
    if (KAZ_texPagePriority.empty()) {
        rt::show_debug_message("No models to compile");
        return 0;
    }
    rt::show_debug_message("Started compiling " + rt::string(KAZ_texPagePriority.size()) + " models");

    PackedPages pages;
    try {
        pages = kaz__pack_pages(KAZ_texPagePriority, maxPageSize, finePageGrowth);
    } catch (...) {
        close_compile();
        rt::gpu_set_blendmode(rt::bm_normal);
        throw;
    }
    const std::vector<rt::Sprite> pageSprites = make_page_sprites(pages, maxPageSize, finePageGrowth > 0.5);

    // A model entered twice is compiled once.
    std::vector<int> models;
    for (int id : KAZ_texPageModelList) {
        if (kaz_model_get(id) && std::find(models.begin(), models.end(), id) == models.end())
            models.push_back(id);
    }

    for (const TexPlacement& p : pages.placements) {
        const double side = rt::surface_get_width(pages.pageSurfaces[static_cast<std::size_t>(p.page)].get());
        const Remap remap{p.sprite,   pageSprites[static_cast<std::size_t>(p.page)],
                          p.x / side, p.y / side,
                          p.w / side, p.h / side};
        for (int id : models) remap_model(*kaz_model_get(id), remap);
    }
    KAZ_texPagePriority.clear();

    for (int id : models) merge_submodels(*kaz_model_get(id));

    if (exportModels > 0.5) {
        for (int id : models) kaz__export_compiled_model(id, kaz_model_get(id)->name);
    }

    close_compile();
    rt::gpu_set_blendmode(rt::bm_normal);
    return 0;
}
