/*
 * Paints a submodel's texture and its triangle outlines on a temporary surface, then turns that
 * surface into a sprite and saves it. kaz_export_texturemap does the lookups and holds the
 * surface, the vertex copy and the sprite for one pass of its loop, while draw_triangles decodes
 * the copied bytes into lines. Those lines go to the current target in the current colour, so both
 * must be set before the call.
 */
#include <kaz/compiler/export_texturemap.h>

#include <string>

#include <kaz/model/globals.h>
#include <kaz/model/model_record.h>
#include <kaz/model/texture_registry.h>
#include <kaz/runtime/buffer.h>
#include <kaz/runtime/files.h>
#include <kaz/runtime/gpu/draw.h>
#include <kaz/runtime/gpu/surface.h>
#include <kaz/runtime/gpu/texture.h>
#include <kaz/runtime/gpu/vertex.h>
#include <kaz/runtime/numeric.h>

namespace {

// Position and normal come first in a vertex, three 4-byte floats each: 2 * 12 = 24. This must
// follow any change to that layout.
constexpr int kTexcoordOffset = 24;

std::string image_name(const std::string& modelName) {
    std::string name = modelName;
    if (const auto at = name.find(".kaz"); at != std::string::npos) name.replace(at, 4, ".png");
    return name;
}

void draw_triangles(rt::Buffer buff, const TextureEntry& entry, double W, double H) {
    const int size = rt::buffer_get_size(buff);
    // With a 44-byte stride and 300 bytes, the bound below is 300 / 132 * 132 = 264: six corners
    // are read and 36 bytes are left over.
    const int stride = KAZ_format_bytes;
    // Only whole triangles are outlined: a strip left open would never be drawn.
    const int whole = size / (3 * stride) * 3 * stride;
    double startU = 0, startV = 0;
    for (int j = 0; j < whole; j += stride) {
        const int n = j / stride;
        rt::buffer_seek(buff, rt::buffer_seek_start, j + kTexcoordOffset);
        // Each read moves the buffer on, so u must be read before v.
        const double u = entry.uOffset + entry.uScale * rt::buffer_read(buff, rt::buffer_f32);
        const double v = entry.vOffset + entry.vScale * rt::buffer_read(buff, rt::buffer_f32);
        if (n % 3 == 0) {
            startU = u;
            startV = v;
            rt::draw_primitive_begin(rt::pr_linestrip);
        }
        rt::draw_vertex(u * W, v * H);
        if (n % 3 == 2) {
            // A line strip does not close itself, so the first corner is repeated to draw the
            // third edge.
            rt::draw_vertex(startU * W, startV * H);
            rt::draw_primitive_end();
        }
    }
}

}  // namespace

int kaz_export_texturemap(int modelId) {
    const ModelRecord* model = kaz_model_get(modelId);
    if (!model) return 0;
    for (std::size_t i = 0; i < model->vBuff.size(); ++i) {
        // A submodel beyond the end of texInd looks up -1 instead of reading past the list.
        const TextureEntry* entry = kaz__texture_entry(i < model->texInd.size() ? model->texInd[i] : -1);
        if (!entry || !rt::sprite_exists(entry->sprite)) continue;
        const rt::Sprite tex = entry->sprite;
        const int W = rt::sprite_get_width(tex);
        const int H = rt::sprite_get_height(tex);
        const rt::Owned<rt::Surface> surf(rt::surface_create(W, H));
        rt::surface_set_target(surf.get());
        rt::draw_clear(rt::c_white);
        rt::draw_sprite(tex, 0, 0, 0);
        const rt::Owned<rt::Buffer> buff(
            rt::buffer_create_from_vertex_buffer(model->vBuff[i], rt::buffer_fixed, 1));
        rt::draw_set_colour(rt::c_black);
        draw_triangles(buff.get(), *entry, W, H);
        rt::draw_set_colour(rt::c_white);
        rt::surface_reset_target();

        const std::string path =
            rt::game_save_id() + "TexMapTest" + rt::string(static_cast<double>(i)) + image_name(model->name);
        const rt::Owned<rt::Sprite> spr(
            rt::sprite_create_from_surface(surf.get(), 0, 0, W, H, false, false, 0, 0));
        rt::sprite_save(spr.get(), 0, path);
    }
    return 0;
}
