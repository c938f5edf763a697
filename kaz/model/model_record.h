#pragma once
// The model record: one loaded model, as kaz_model_load builds it. Callers hold a model by its id,
// an integer handle (a sample carries it as a number); kaz_model_get turns it into the record.
// Every record is listed in KAZ_modelList (kaz/model/globals.h) from its load until it is destroyed.
//
// A record whose file had a refused magic is registered but left empty: `loaded` is false and every
// member keeps its default below (no submodels, no materials, no nodes, no collision data), so the
// code that walks a record needs no special case for it.
//
// "None" values: where the file format gives -1 for an empty section (no materials, no submodels, no
// bones, no collision data), the member is an empty container, an invalid buffer handle or nullopt.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include <kaz/math/real_array.h>
#include <kaz/model/bind_pose.h>
#include <kaz/runtime/buffer.h>
#include <kaz/runtime/gpu/handles.h>

// One material: the shading type and the values the model shaders take from it. Scaled values are
// computed from the file's bytes in double precision; columns a type does not read keep these defaults.
struct MaterialRow {
    std::string name{};
    // 0 sh_kaz_basic, 1 sh_kaz_vertex_shading, 2 sh_kaz_fragment_shading, 3 sh_kaz_vertex_outline,
    // 4 sh_kaz_vertex_spheremap, 5 sh_kaz_fragment_reflection; any other byte is stored as read.
    double type = 0;
    double reflectivity = 0;  // byte / 127 (specular strength)
    double damping = 0;       // byte (specular exponent)
    double celSteps = 0;      // byte, 0 off
    double rimPower = 0;      // byte, 0 off
    double rimFactor = 0;     // byte / 127
    // Types 2 and 5:
    double normalMapFactor = 0;  // byte / 127 - 1
    double minSamples = 0;       // byte
    double maxSamples = 0;       // byte
    double heightMapScale = 0;   // byte / 255
    // Type 3:
    double outlineThickness = 0;                   // byte / 25 (the drawing divides it by the window width)
    std::array<double, 3> outlineColour{0, 0, 0};  // bytes / 255
    // Types 4 and 5:
    int reflectionMap = -1;       // texture id of the reflection map, -1 for none
    double reflectionFactor = 0;  // byte / 255
};

// A node property value: a number (type 0), a text (type 1) or the id of a path the model owns
// (type 2).
struct PathId {
    int id = -1;
    friend bool operator==(const PathId&, const PathId&) = default;
};
using NodeValue = std::variant<double, std::string, PathId>;

// One node: a typed reference frame with an optional light and its properties.
struct NodeEntry {
    double type = 0;          // key into nodeTypeNames (0, 4, 8, ... in files the toolkit writes)
    kaz::RealArray matrix{};  // 16 values: kaz_matrix_create_up of the stored position, to and up
    // [0] for no light, else the 8 values of one light in the KAZ_lights layout (x, y, z, w, then
    // r, g, b, intensity, or for a cone light (w < 0) its axis and the cosine of its cut-off angle).
    kaz::RealArray light{0};
    // Type then value per property, in file order: (0, number), (1, text), (2, path id). A property
    // of any other type contributes its type alone, so the pairs after it stand one element earlier:
    // check the index against size() before reading a value.
    std::vector<NodeValue> propertyList{};
};

// The keyframes of one animation: width = keyframe count, height = bone count + 1. Row 0 holds the
// times, row b + 1 bone b's dualquat (relative to its parent) in each keyframe. value(k, b) takes
// k below width() and b below boneCount.
struct KeyframeGrid {
    int boneCount = 0;
    std::vector<double> time{};                   // one per keyframe
    std::vector<std::array<double, 8>> values{};  // keyframe k, bone b at k * boneCount + b

    int width() const { return static_cast<int>(time.size()); }
    int height() const { return boneCount + 1; }
    std::span<const double> value(int k, int b) const {
        return values[static_cast<std::size_t>(k) * static_cast<std::size_t>(boneCount) +
                      static_cast<std::size_t>(b)];
    }
    std::span<double> value(int k, int b) {
        return values[static_cast<std::size_t>(k) * static_cast<std::size_t>(boneCount) +
                      static_cast<std::size_t>(b)];
    }
};

// One animation. Animation a is element a of animationList.
struct AnimationEntry {
    std::string name{};
    KeyframeGrid grid;
    // Empty as loaded; the baked samples once kaz_animation_linearize has run (each a flat sample:
    // 8 values per bone, then the animation index and the model id).
    std::vector<std::vector<double>> linearizedSamples{};
    // A bake that made no sample (a negative frame count) leaves the slot undefined rather than the
    // loaded 0: sampled from the keyframes alike, but no number equals it (kaz_animation_get_index).
    bool linearizedUndefined = false;
};

namespace kaz_collision {
class CastIndex;
}

// The segment cast's index of a model's collision data (collision/cast_index.h) and the data it
// stands for: the buffers it was made from, as their change counts were then (rt::buffer_changes),
// and the unpacked grid and list it serves, if any. It serves each form only while that form is the
// very data it was made from.
struct CollisionCastIndex {
    std::shared_ptr<const kaz_collision::CastIndex> index{};
    rt::Buffer triangles{}, regions{};
    std::uint64_t triangleChanges = 0, regionChanges = 0;
    std::weak_ptr<const void> grid{}, list{};

    // Notes the buffers as they are now, as those it was made from.
    void note_buffers(rt::Buffer triangleBuffer, rt::Buffer regionBuffer);
    // Whether it was made from these buffers as they are now.
    bool made_from(rt::Buffer triangleBuffer, rt::Buffer regionBuffer) const;
    // Whether it was made from these buffers with these change counts (rt::buffer_changes).
    bool made_from(rt::Buffer triangleBuffer, std::uint64_t triangleCount, rt::Buffer regionBuffer,
                   std::uint64_t regionCount) const {
        return index && triangleBuffer == triangles && regionBuffer == regions &&
               triangleCount == triangleChanges && regionCount == regionChanges;
    }
};

struct ModelRecord {
    bool loaded = false;   // false for a refused magic: the record is registered but empty
    bool damaged = false;  // the file was truncated or damaged: what could be read is kept, the
                           // sections after the damage are left empty

    std::string name{};  // file name of the file opened, with extension, no folder

    // Materials, in file order; empty when the file has none.
    std::vector<MaterialRow> material{};

    // Per submodel, all indexed by submodel number; empty when the file has no submodel.
    std::vector<rt::VertexBuffer> vBuff{};  // KAZ_format triangle lists; frozen when compiled
    std::vector<double> Visible{};          // drawn when above 0.5
    // Material rows. As the format defines it, a submodel whose material name matched no row gets no
    // element of its own: it holds 0 before the last matched submodel and the vector ends at the last
    // matched one (empty when none matched). Read it through kaz__submodel_material.
    std::vector<int> matInd{};
    std::vector<int> texInd{};  // texture ids, -1 where not registered
    std::vector<int> nomInd{};  // normal-map texture ids, -1 where not registered

    // Nodes.
    std::map<int, std::string> nodeTypeNames{};  // type key -> type name
    std::vector<double> nodeTypeNumbers{};       // element at a type key: that type's number; 0 between
    std::vector<NodeEntry> nodeList{};           // node n is element n
    std::vector<int> lightIndexList{};     // for each node with a light, 4n + 2 (its position in the flat
                                           // node list of the format: node n = lightIndexList[i] / 4)
    std::array<double, 3> amCol{0, 0, 0};  // ambient colour r, g, b in 0..1

    // Collision data: byte-for-byte copies of the file's blocks, both valid or both invalid.
    rt::Buffer colTriBuffer{};
    rt::Buffer colRegionBuffer{};
    // The unpacked form, made by kaz_collision_optimize: per triangle its 12 values, and the region
    // values; empty until unpacked. Neither changes once made: other values are other vectors.
    std::shared_ptr<const std::vector<std::array<double, 12>>> colTriGrid{};
    std::shared_ptr<const std::vector<double>> colRegionList{};
    CollisionCastIndex castIndex{};

    // Rig and animations.
    BindPose bindPose{};  // bone b is element b; empty when the model has no bones
    std::vector<AnimationEntry> animationList{};

    double compiledFlag = 0;  // the header's byte as read; compiled (textures on pages) when above 0.5
};

// Makes an empty record, lists it in KAZ_modelList and returns its id (ids are never reused).
int kaz__model_register();
// The record of a model id, or nullptr when the id names no live record. From any thread, while
// another registers and unregisters other records: neither the records nor the table that finds
// them move. A record changed or unregistered while another thread uses it is the caller's to order
// (kaz/collision/cast_ray.h says what may run beside a cast).
ModelRecord* kaz_model_get(int model);
// Forgets a record: removes it from KAZ_modelList and frees the struct. The caller releases what the
// record holds (buffers, vertex buffers, paths) first. False when the id names no live record.
bool kaz__model_unregister(int model);
// Live records, listed or not (a second kaz_init drops older models from KAZ_modelList but they live
// on until destroyed); leak tests compare it.
int kaz__model_live_count();

// The material row of a submodel: matInd's element when it exists and names a row of `material`,
// else -1 (the drawing then skips or defaults it; it never indexes past either vector).
int kaz__submodel_material(const ModelRecord& model, int submodel);
