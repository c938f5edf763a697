// The submodel section: per submodel its vertex bytes, the names of its material and textures, its
// visibility, and two reserved lists that are stepped over.
#include <kaz/model/globals.h>
#include <kaz/model/load_sections.h>
#include <kaz/model/texture_registry.h>
#include <kaz/runtime/gpu/vertex.h>

namespace {

// The smallest record: size word, three bare names, visibility and two empty list counts.
constexpr double kSmallestSubmodel = 4 + 3 + 1 + 4 + 4;

// The bytes (known to fit) are neither zero-filled nor copied on their way: the buffer shares them
// with the file (see hand_over_file in model_load.cpp).
rt::Owned<rt::VertexBuffer> read_vertices(LoadContext& load, int bytes) {
    ModelFileReader& file = load.file;
    const auto from = rt::buffer_read_bytes(file.buffer())
                          .subspan(static_cast<std::size_t>(file.tell()), static_cast<std::size_t>(bytes));
    rt::Owned<rt::VertexBuffer> vbuff(rt::vertex_create_buffer_sharing(from, load.fileBytes, KAZ_format));
    if (load.compiled) rt::vertex_freeze(vbuff.get());
    file.skip(bytes, "vertex data");
    return vbuff;
}

int material_row(const ModelRecord& model, const std::string& name) {
    for (std::size_t j = 0; j < model.material.size(); ++j) {
        if (model.material[j].name == name) return static_cast<int>(j);
    }
    return -1;
}

// False when a reserved list does not fit.
bool skip_reserved_lists(ModelFileReader& file) {
    const double groups = file.read(rt::buffer_u32);
    if (!file.require(groups, "a reserved list of " + std::to_string(groups) + " groups")) return false;
    for (double g = 0; g < groups; ++g) {
        const double values = file.read(rt::buffer_u8);
        if (!file.skip(values * 4, "a reserved group")) return false;
    }
    const double values = file.read(rt::buffer_u32);
    return file.skip(values * 4, "a reserved list of " + std::to_string(values) + " values");
}

}  // namespace

void kaz__load_submodels(LoadContext& load) {
    ModelFileReader& file = load.file;
    ModelRecord& model = load.model;
    file.seek(load.offset(Section::submodels));
    if (!file.require(load.submodelCount * kSmallestSubmodel,
                      std::to_string(load.submodelCount) + " submodels"))
        return;
    for (int i = 0; i < load.submodelCount; ++i) {
        const double bytes = file.read(rt::buffer_u32);
        if (!file.require(bytes, "the vertex data of submodel " + std::to_string(i))) return;
        rt::Owned<rt::VertexBuffer> vbuff = read_vertices(load, static_cast<int>(bytes));

        const std::string materialName = file.read_string();
        std::string textureName = file.read_string();
        std::string normalMapName = file.read_string();
        if (load.compiled) {
            textureName = load.compiled_name(textureName, i);
            normalMapName = load.compiled_name(normalMapName, i + load.submodelCount);
        }
        const double visible = file.read(rt::buffer_bool);
        // A submodel is kept whole or not at all: the buffer goes with the owner when it is not.
        if (!skip_reserved_lists(file)) return;

        model.vBuff.push_back(vbuff.get());  // the owner lets go only once the record holds it
        (void)vbuff.release();
        model.Visible.push_back(visible);
        // An unmatched material leaves no element; the vector only grows to the last matched one.
        if (const int row = material_row(model, materialName); row >= 0) {
            model.matInd.resize(static_cast<std::size_t>(i) + 1, 0);
            model.matInd[static_cast<std::size_t>(i)] = row;
        }
        model.texInd.push_back(kaz_texture_get_index(textureName));
        model.nomInd.push_back(kaz_texture_get_index(normalMapName));
    }
}
