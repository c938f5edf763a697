#pragma once
// The section readers of kaz_model_load, in the order the load calls them. Each seeks to its own
// offset, reads its section into the record and stops quietly once the reader is stopped (a size
// that did not fit); what it read up to there stays in the record, whole.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include <kaz/model/model_file_reader.h>
#include <kaz/model/model_record.h>

enum class Section { textures, materials, submodels, nodes, collision, rig, animations, extra };

struct LoadContext {
    ModelFileReader& file;
    ModelRecord& model;
    std::string modelName;  // file name of the file opened, with extension
    bool compiled = false;  // the header's compiled flag above 0.5
    int submodelCount = 0;
    std::array<double, 8> offsets{};  // by Section
    // The file's bytes, handed over at the end of the load when vertex buffers share them: the vertex
    // bytes stay where the file read put them.
    std::shared_ptr<std::shared_ptr<const std::uint8_t>> fileBytes{};
    // An embedded texture's pixels go through a surface on the GPU; with no GL context to be had the
    // reader stops before them, and the load gives no model.
    bool needsGpu = false;

    double offset(Section section) const { return offsets[static_cast<std::size_t>(section)]; }
    // The registry name of a compiled texture: model name + name + "-" + its texture-section position.
    std::string compiled_name(const std::string& name, int position) const {
        return modelName + name + "-" + std::to_string(position);
    }
};

// A dual quaternion as the rig and the animations store it: eight f32.
constexpr double kDualQuatBytes = 8 * 4;
inline std::array<double, 8> read_dualquat(ModelFileReader& file) {
    std::array<double, 8> dq{};
    for (double& v : dq) v = file.read(rt::buffer_f32);
    return dq;
}

void kaz__load_textures(LoadContext& load);
void kaz__load_materials(LoadContext& load);
void kaz__load_submodels(LoadContext& load);
void kaz__load_nodes(LoadContext& load);
void kaz__load_collision(LoadContext& load);
// Makes the segment cast's index of the model's collision buffers as they are now (none for a tree it
// cannot serve, or without the memory for it: the casts then walk the whole tree).
void kaz__index_collision_buffers(ModelRecord& model);
void kaz__load_rig(LoadContext& load);
void kaz__load_animations(LoadContext& load);
void kaz__load_extra(LoadContext& load);
