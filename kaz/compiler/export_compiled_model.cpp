/*
 * Writes one model as a binary file in the save area, and the pages it uses as PNG files. The
 * limits are checked first; then the whole file is built in one growing buffer, with a header of
 * offsets that is reserved at the start and filled in as each section begins. Pages are saved
 * while the texture entries are written, the model file last of all. Page names come from
 * KAZ_compiledTexMap, so the export has to run before the compile is closed and that map is
 * cleared.
 */
#include <kaz/compiler/export_compiled_model.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <kaz/compiler/compile_globals.h>
#include <kaz/model/model_load.h>
#include <kaz/model/model_record.h>
#include <kaz/model/path.h>
#include <kaz/model/texture_registry.h>
#include <kaz/runtime/buffer.h>
#include <kaz/runtime/files.h>
#include <kaz/runtime/gpu/texture.h>
#include <kaz/runtime/gpu/vertex.h>
#include <kaz/runtime/numeric.h>
#include <kaz/runtime/report.h>

namespace {

// An entry for a texture that lies on no page: the reader finds no image of this name, and the
// records that refer to it write the empty name, which the reader resolves to no texture (-1).
constexpr const char* kNoTexture = kKazNoTexturePage;
// The largest count a u8 field can hold. count_fault measures every list against it before the
// first byte is written.
constexpr int kByteCount = 255;

// What the file says about one texture. The rectangle is u offset, v offset, u scale, v scale; the
// default covers the whole picture.
struct TextureRef {
    std::optional<std::string> page;  // the page name, nullopt when the texture lies on no page
    rt::Sprite sprite;
    double rect[4] = {0, 0, 1, 1};
};

// An id without a registry entry, a sprite without an export name and a sprite that no longer
// exists all give the default reference with no page.
TextureRef texture_ref(int id) {
    TextureRef ref;
    const TextureEntry* entry = kaz__texture_entry(id);
    if (!entry) return ref;
    const auto name = KAZ_compiledTexMap.find(entry->sprite);
    if (name == KAZ_compiledTexMap.end() || !rt::sprite_exists(entry->sprite)) return ref;
    ref.page = name->second;
    ref.sprite = entry->sprite;
    ref.rect[0] = entry->uOffset;
    ref.rect[1] = entry->vOffset;
    ref.rect[2] = entry->uScale;
    ref.rect[3] = entry->vScale;
    return ref;
}

// The name a submodel or material writes for a texture.
std::string reference_name(int id) {
    return texture_ref(id).page.value_or("");
}

bool has_reflection_map(const MaterialRow& row) {
    return (rt::equal(row.type, 4) || rt::equal(row.type, 5)) && row.reflectionMap != -1;
}

// The texture entries in file order: the reader finds submodel i's texture at i, its normal map at
// modNum + i and material row j's reflection map at 2 modNum + j.
std::vector<TextureRef> texture_entries(const ModelRecord& model) {
    // The vertex buffers set the submodel count. Shorter id lists are filled up with -1, since a
    // skipped entry would shift all that follow and the reader finds them by position.
    const std::size_t modNum = model.vBuff.size();
    auto id_at = [](const std::vector<int>& ids, std::size_t i) { return i < ids.size() ? ids[i] : -1; };
    std::vector<TextureRef> entries;
    for (std::size_t i = 0; i < modNum; ++i) entries.push_back(texture_ref(id_at(model.texInd, i)));
    for (std::size_t i = 0; i < modNum; ++i) entries.push_back(texture_ref(id_at(model.nomInd, i)));
    // Entries stop after the last row that has a reflection map, but rows before it without one
    // still take a place. With 3 submodels and a map only on row 1 of 4, rows is 2 and the list
    // has 3 + 3 + 2 = 8 entries, row 1 at index 2 * 3 + 1 = 7.
    std::size_t rows = 0;
    for (std::size_t j = 0; j < model.material.size(); ++j) {
        if (has_reflection_map(model.material[j])) rows = j + 1;
    }
    for (std::size_t j = 0; j < rows; ++j) {
        const MaterialRow& row = model.material[j];
        entries.push_back(has_reflection_map(row) ? texture_ref(row.reflectionMap) : TextureRef{});
    }
    return entries;
}

// Properties in order as (type, value index or -1): a type other than 0, 1 and 2 carries no value.
std::vector<std::pair<double, int>> properties_of(const NodeEntry& node) {
    std::vector<std::pair<double, int>> out;
    const auto& list = node.propertyList;
    for (std::size_t p = 0; p < list.size(); ++p) {
        const double* type = std::get_if<double>(&list[p]);
        if (!type) continue;
        // A value is stepped over once it is paired, or a numeric one would be taken for the next
        // type. The list 0, 5.0, 3, 1, "a" gives (0, 1), (3, -1), (1, 4).
        const bool valued = (*type == 0 || *type == 1 || *type == 2) && p + 1 < list.size();
        out.emplace_back(*type, valued ? static_cast<int>(p + 1) : -1);
        if (valued) ++p;
    }
    return out;
}

// Why the model cannot be written with one-byte counts, or "".
std::string count_fault(const ModelRecord& model, std::size_t textureCount) {
    auto over = [](std::size_t n) { return n > static_cast<std::size_t>(kByteCount); };
    if (over(model.vBuff.size())) return std::to_string(model.vBuff.size()) + " submodels";
    if (over(textureCount)) return std::to_string(textureCount) + " texture entries";
    if (over(model.material.size())) return std::to_string(model.material.size()) + " materials";
    // The file counts four per node type, so 63 names (252) pass and 64 (256) are refused.
    if (over(model.nodeTypeNames.size() * 4))
        return std::to_string(model.nodeTypeNames.size()) + " node types";
    if (over(model.nodeList.size())) return std::to_string(model.nodeList.size()) + " nodes";
    for (const NodeEntry& node : model.nodeList) {
        // Counted through properties_of, as write_nodes does, so the number checked is the number
        // written.
        const auto props = properties_of(node);
        if (over(props.size())) return std::to_string(props.size()) + " properties of a node";
        for (const auto& [type, value] : props) {
            if (type != 2 || value < 0) continue;
            const auto* path = std::get_if<PathId>(&node.propertyList[static_cast<std::size_t>(value)]);
            if (path && over(static_cast<std::size_t>(kaz_path_get_number(path->id))))
                return "a path of more than 255 points";
        }
    }
    if (over(model.bindPose.size())) return std::to_string(model.bindPose.size()) + " bones";
    if (over(model.animationList.size())) return std::to_string(model.animationList.size()) + " animations";
    for (const AnimationEntry& a : model.animationList) {
        // The width of the grid is its number of keyframes.
        if (over(static_cast<std::size_t>(a.grid.width())))
            return "animation \"" + a.name + "\" of more than 255 keyframes";
    }
    return "";
}

// Owns the growing buffer the file is built in. Writes append at the cursor; pokes change bytes
// already written and leave the cursor where it is, which lets the header be filled in late.
class FileWriter {
  public:
    FileWriter() : buff_(rt::buffer_create(10, rt::buffer_grow, 1)) {}

    void u8(double v) { rt::buffer_write(buff_.get(), rt::buffer_u8, v); }
    void u32(double v) { rt::buffer_write(buff_.get(), rt::buffer_u32, v); }
    void f32(double v) { rt::buffer_write(buff_.get(), rt::buffer_f32, v); }
    // A true value (above 0.5) is the byte 1, anything else 0.
    void boolean(double v) { rt::buffer_write(buff_.get(), rt::buffer_bool, v > 0.5 ? 1 : 0); }
    // The reader ends a text at its first NUL: anything after one would be read as the next fields.
    void text(std::string_view s) {
        // Without a NUL, find returns npos and substr keeps the whole text.
        rt::buffer_write_string(buff_.get(), rt::buffer_string, s.substr(0, s.find('\0')));
    }
    std::int64_t tell() const { return rt::buffer_tell(buff_.get()); }
    void poke_u32(std::int64_t at, double v) { rt::buffer_poke(buff_.get(), at, rt::buffer_u32, v); }
    void poke_u8(std::int64_t at, double v) { rt::buffer_poke(buff_.get(), at, rt::buffer_u8, v); }
    // The whole of another buffer, as a block.
    void block(rt::Buffer source) {
        const std::int64_t size = rt::buffer_get_size(source);
        rt::buffer_copy(source, 0, size, buff_.get(), tell());
        // The copy does not move the cursor, so it is advanced by hand; otherwise the next field
        // would overwrite the block.
        rt::buffer_seek(buff_.get(), rt::buffer_seek_relative, size);
    }
    bool save(const std::string& path) const { return rt::buffer_save(buff_.get(), path); }

  private:
    const rt::Owned<rt::Buffer> buff_;
};

// A scaled byte is truncated, but a product that misses a whole number only by rounding error (255 /
// 127 * 127) is taken as that number, so a value read from a file writes back the byte it came from.
double scaled(double value, double scale) {
    const double v = value * scale;
    const double nearest = std::round(v);
    // A true fraction passes unchanged: 0.5 at scale 127 stays 63.5 and ends up as the byte 63.
    return std::fabs(v - nearest) < 1e-7 ? nearest : v;
}

double element(const kaz::RealArray& m, std::size_t i) {
    return i < m.size() ? m[i] : 0;
}

// A frame is nine floats, 36 bytes: elements 12 to 14 come first, then 0 to 2 and 8 to 10. The
// other elements are not stored, and those missing from a short array are written as 0, so the
// size never varies.
void write_frame(FileWriter& out, const kaz::RealArray& m) {
    for (std::size_t i : {12, 13, 14, 0, 1, 2, 8, 9, 10}) out.f32(element(m, i));
}

// Each row has a common part, then blocks that depend on its type, with no length field between
// them. A reader can only stay in step by testing the same types in the same order. A type 5 row
// carries both the normal map block and the reflection block.
void write_materials(FileWriter& out, const ModelRecord& model) {
    out.u8(static_cast<double>(model.material.size()));
    for (const MaterialRow& row : model.material) {
        out.text(row.name);
        out.u8(row.type);
        out.u8(scaled(row.reflectivity, 127));
        out.u8(row.damping);
        out.u8(row.celSteps);
        out.u8(row.rimPower);
        out.u8(scaled(row.rimFactor, 127));
        if (rt::equal(row.type, 2) || rt::equal(row.type, 5)) {
            // The added 1 moves a signed factor into byte range: -1 becomes 0, 0 becomes 127 and 1
            // becomes 254.
            out.u8(scaled(row.normalMapFactor + 1, 127));
            out.u8(row.minSamples);
            out.u8(row.maxSamples);
            out.u8(scaled(row.heightMapScale, 255));
        }
        if (rt::equal(row.type, 3)) {
            // At 25 steps per unit, a byte reaches a thickness of 10.2.
            out.u8(scaled(row.outlineThickness, 25));
            for (double c : row.outlineColour) out.u8(scaled(c, 255));
        }
        if (rt::equal(row.type, 4) || rt::equal(row.type, 5)) {
            out.text(row.reflectionMap == -1 ? "" : reference_name(row.reflectionMap));
            out.u8(scaled(row.reflectionFactor, 255));
        }
    }
}

void write_submodels(FileWriter& out, ModelRecord& model) {
    for (std::size_t i = 0; i < model.vBuff.size(); ++i) {
        const rt::Owned<rt::Buffer> vertices(
            rt::buffer_create_from_vertex_buffer(model.vBuff[i], rt::buffer_fixed, 1));
        // The byte size goes before the block, so the vertices can be read without knowing their
        // count.
        out.u32(rt::buffer_get_size(vertices.get()));
        out.block(vertices.get());
        // The stored material index may name no row; the result is then negative and the name is
        // written empty. The file links a submodel to its material by name, not by index.
        const int row = kaz__submodel_material(model, static_cast<int>(i));
        out.text(row < 0 ? "" : model.material[static_cast<std::size_t>(row)].name);
        out.text(reference_name(i < model.texInd.size() ? model.texInd[i] : -1));
        out.text(reference_name(i < model.nomInd.size() ? model.nomInd[i] : -1));
        out.boolean(i < model.Visible.size() ? model.Visible[i] : 1);
        out.u32(0);
        out.u32(0);
        // A frozen vertex buffer can no longer be changed, so this comes last, after its bytes
        // have been copied out.
        rt::vertex_freeze(model.vBuff[i]);
    }
}

void write_path(FileWriter& out, int path) {
    out.u8(kaz_path_get_closed(path));
    out.u8(0);
    out.u8(1);
    out.u8(0);  // no 36-byte records
    // count_fault has limited this number for paths held by type 2 properties. The loop writes
    // exactly as many frames as the byte announces; a point that cannot be fetched gets a default
    // frame to keep that true.
    const int points = static_cast<int>(kaz_path_get_number(path));
    out.u8(points);
    for (int q = 0; q < points; ++q)
        write_frame(out, kaz_path_get_point(path, q).value_or(kaz::RealArray(16)));
}

void write_nodes(FileWriter& out, const ModelRecord& model) {
    const std::size_t types = model.nodeTypeNames.size();
    // The names are keyed by multiples of four. Three types write the count 12 and look up the
    // keys 0, 4 and 8; a key that is not there still writes an empty name and its number, so later
    // types keep their place.
    out.u8(static_cast<double>(4 * types));
    for (std::size_t k = 0; k < 4 * types; k += 4) {
        const auto name = model.nodeTypeNames.find(static_cast<int>(k));
        out.text(name == model.nodeTypeNames.end() ? "" : name->second);
        out.text("");
        out.f32(k < model.nodeTypeNumbers.size() ? model.nodeTypeNumbers[k] : 0);
    }
    out.u8(static_cast<double>(model.nodeList.size()));
    for (const NodeEntry& node : model.nodeList) {
        out.u8(node.type);
        write_frame(out, node.matrix);
        // The byte tells whether light values follow. There are exactly eight or none, and any
        // beyond the eighth are left out.
        if (node.light.size() < 8) {
            out.u8(0);
        } else {
            out.u8(1);
            for (std::size_t i = 0; i < 8; ++i) out.f32(node.light[i]);
        }
        const auto props = properties_of(node);
        out.u8(static_cast<double>(props.size()));
        for (const auto& [type, value] : props) {
            out.u8(type);
            if (value < 0) continue;
            // The kind of value held decides how it is written; the type byte has already gone out
            // before it.
            const NodeValue& v = node.propertyList[static_cast<std::size_t>(value)];
            if (const double* number = std::get_if<double>(&v)) {
                out.f32(*number);
            } else if (const std::string* s = std::get_if<std::string>(&v)) {
                out.text(*s);
            } else if (const PathId* path = std::get_if<PathId>(&v)) {
                write_path(out, path->id);
            }
        }
    }
    // The ambient colour belongs to the node section and follows the last node directly.
    for (double c : model.amCol) out.u8(scaled(c, 255));
}

// Both buffers are written, triangles before regions, each after its size; if either one is
// missing, a single zero size replaces the pair.
void write_collision(FileWriter& out, const ModelRecord& model) {
    if (!rt::buffer_exists(model.colTriBuffer) || !rt::buffer_exists(model.colRegionBuffer)) {
        out.u32(0);
        return;
    }
    for (rt::Buffer b : {model.colTriBuffer, model.colRegionBuffer}) {
        out.u32(rt::buffer_get_size(b));
        out.block(b);
    }
}

// The order of the bones matters: write_animations puts its transforms in the same order and
// stores no bone numbers.
void write_rig(FileWriter& out, const ModelRecord& model) {
    out.u8(static_cast<double>(model.bindPose.size()));
    for (const BindBone& bone : model.bindPose) {
        for (double v : bone.dq) out.f32(v);
        out.u8(bone.parent);
        out.u8(bone.extra);
    }
}

void write_animations(FileWriter& out, const ModelRecord& model) {
    // The rig, not the animation, sets the number of transforms in a keyframe, so all keyframes
    // have the same size. With 3 bones and an animation that has 2, the third is written as 0, 0,
    // 0, 1, 0, 0, 0, 0; animation bones beyond the rig are dropped.
    const int bones = static_cast<int>(model.bindPose.size());
    out.u8(static_cast<double>(model.animationList.size()));
    for (const AnimationEntry& a : model.animationList) {
        out.text(a.name);
        out.u8(a.grid.width());
        for (int k = 0; k < a.grid.width(); ++k) {
            out.f32(a.grid.time[static_cast<std::size_t>(k)]);
            for (int b = 0; b < bones; ++b) {
                if (b < a.grid.boneCount) {
                    for (double v : a.grid.value(k, b)) out.f32(v);
                } else {
                    for (int j = 0; j < 8; ++j) out.f32(j == 3 ? 1 : 0);  // identity for a bone it lacks
                }
            }
        }
    }
}

// The name has already been cut to its last path component; what remains to be refused is an empty
// one, as from a path ending in a separator, and the two directory names.
bool plain_file_name(const std::string& name) {
    return !name.empty() && name != "." && name != "..";
}

// Returns -1 so that a caller can report and leave in one statement.
int refuse(const std::string& name, const std::string& reason) {
    rt::show_debug_message("Failed to export KAZ model " + name + ": " + reason);
    return -1;
}

}  // namespace

// Returns 0 once the file is written and -1 after a debug message when it is refused. Only the
// last component of fileName counts, so the model file lands directly in the save area.
int kaz__export_compiled_model(int modelId, std::string_view fileName) {
    const std::string name = rt::filename_name(fileName);
    ModelRecord* model = kaz_model_get(modelId);
    if (!model) return refuse(name, "no such model");
    if (!plain_file_name(name)) return refuse(name, "\"" + std::string(fileName) + "\" names no file");
    // Collected before the check because their number is limited too. Each submodel takes two
    // entries, so 128 submodels make 256 and are refused, although 128 would fit the submodel
    // byte.
    const std::vector<TextureRef> textures = texture_entries(*model);
    if (const std::string fault = count_fault(*model, textures.size()); !fault.empty()) {
        return refuse(name, "too many for the format: " + fault);
    }

    const std::string path = rt::game_save_id() + name;
    rt::clipboard_set_text(path);

    FileWriter out;
    out.text("BelunsModelFormat 3.0");
    const std::int64_t headerPos = out.tell();
    // Ten u32 words, 40 bytes. Word 0 gets the offset of the texture count and words 1 to 7 those
    // of the later sections; words 8 and 9 stay 0. The signature takes 22 bytes with its NUL, so
    // the header ends at 62 and, after the two bytes below, word 0 becomes 64.
    for (int w = 0; w < 10; ++w) out.u32(0);
    out.boolean(1);
    out.u8(static_cast<double>(model->vBuff.size()));

    const std::int64_t texNumPos = out.tell();
    out.poke_u32(headerPos, texNumPos);
    out.u8(static_cast<double>(textures.size()));
    const std::string pageFolder = rt::game_save_id() + "KAZ compiled models\\";
    rt::directory_create(pageFolder);
    std::map<rt::Sprite, bool> saved;  // a page shared by several entries is saved once
    std::string unsavedPage;           // the first page that could not be written
    for (const TextureRef& t : textures) {
        // An entry without a page is written at full length too, name and rectangle, to hold its
        // position in the list.
        out.text(t.page.value_or(kNoTexture));
        for (double v : t.rect) out.f32(v);
        // Looking up a new sprite inserts false, so its first use saves it.
        if (t.page && !saved[t.sprite]) {
            const std::string pagePath = pageFolder + *t.page + ".png";
            if (!rt::sprite_save(t.sprite, 0, pagePath) && unsavedPage.empty()) unsavedPage = pagePath;
            // Set even after a failed save: the page is not tried again, and the loop goes on to
            // the other pages.
            saved[t.sprite] = true;
        }
    }

    // Call this directly before a section's first write, as it records the current end of the
    // buffer. Word n lies at headerPos + 4 * n.
    auto section = [&](int word) { out.poke_u32(headerPos + 4 * word, out.tell()); };
    section(1);
    write_materials(out, *model);
    section(2);
    write_submodels(out, *model);
    section(3);
    write_nodes(out, *model);
    section(4);
    write_collision(out, *model);
    section(5);
    write_rig(out, *model);
    section(6);
    write_animations(out, *model);
    section(7);
    out.u8(0);

    // A model whose pictures are missing would load with empty textures: without its pages it is
    // not written at all.
    if (!unsavedPage.empty()) return refuse(name, "its page " + unsavedPage + " cannot be written");
    // Up to here only page pictures have reached the disk, so a refusal above leaves an existing
    // model file of this name as it was.
    if (!out.save(path)) return refuse(name, "the file " + path + " cannot be written");
    return 0;
}
