// The node section: the node-type table, the nodes with their matrices, lights and properties
// (numbers, texts, paths), then the model's ambient colour.
#include <kaz/math/matrix.h>
#include <kaz/model/load_sections.h>
#include <kaz/model/path.h>

namespace {

constexpr double kSmallestTypeEntry = 1 + 1 + 4;  // two bare names and the number
constexpr double kSmallestNode = 1 + 36 + 1 + 1;  // type, 9 floats, light flag, property count
constexpr double kPathPointBytes = 36;

struct Frame {
    double x, y, z;
    kaz::RealArray to, up;
};

Frame read_frame(ModelFileReader& file) {
    Frame f{};
    f.x = file.read(rt::buffer_f32);
    f.y = file.read(rt::buffer_f32);
    f.z = file.read(rt::buffer_f32);
    f.to = kaz::RealArray(3);
    f.up = kaz::RealArray(3);
    for (double& v : f.to) v = file.read(rt::buffer_f32);
    for (double& v : f.up) v = file.read(rt::buffer_f32);
    return f;
}

void read_type_table(ModelFileReader& file, ModelRecord& model) {
    const int n = static_cast<int>(file.read(rt::buffer_u8));
    if (!file.require(((n + 3) / 4) * kSmallestTypeEntry, "a node-type table of " + std::to_string(n)))
        return;
    for (int key = 0; key < n; key += 4) {
        std::string name = file.read_string();
        file.read_string();  // a second text, not used
        const double number = file.read(rt::buffer_f32);
        model.nodeTypeNames.emplace(key, std::move(name));
        if (model.nodeTypeNumbers.size() <= static_cast<std::size_t>(key)) {
            model.nodeTypeNumbers.resize(static_cast<std::size_t>(key) + 1, 0);
        }
        model.nodeTypeNumbers[static_cast<std::size_t>(key)] = number;
    }
}

// False when the path's records or points do not fit.
bool read_path_property(ModelFileReader& file, NodeEntry& node) {
    const double closed = file.read(rt::buffer_u8);
    file.read(rt::buffer_u8);  // two reserved bytes
    file.read(rt::buffer_u8);
    const int path = kaz_path_create(closed);
    node.propertyList.emplace_back(PathId{path});
    const double records = file.read(rt::buffer_u8);
    if (!file.skip(records * 36, "the records of a path")) return false;
    const double points = file.read(rt::buffer_u8);
    if (!file.require(points * kPathPointBytes, "the points of a path")) return false;
    for (int k = 0; k < static_cast<int>(points); ++k) {
        const Frame f = read_frame(file);
        kaz_path_add_point(path, kaz_matrix_create(f.x, f.y, f.z, f.to, f.up));
    }
    return true;
}

// False when a property does not fit.
bool read_properties(ModelFileReader& file, NodeEntry& node) {
    const int count = static_cast<int>(file.read(rt::buffer_u8));
    if (!file.require(count, std::to_string(count) + " node properties")) return false;
    for (int p = 0; p < count; ++p) {
        const double type = file.read(rt::buffer_u8);
        node.propertyList.emplace_back(type);
        if (type == 0) {
            node.propertyList.emplace_back(file.read(rt::buffer_f32));
        } else if (type == 1) {
            node.propertyList.emplace_back(file.read_string());
        } else if (type == 2) {
            if (!read_path_property(file, node)) return false;
        }
        // Any other type has no value: the pairs after it stand one element earlier.
    }
    return true;
}

}  // namespace

void kaz__load_nodes(LoadContext& load) {
    ModelFileReader& file = load.file;
    ModelRecord& model = load.model;
    file.seek(load.offset(Section::nodes));
    read_type_table(file, model);
    if (file.stopped()) return;

    const int count = static_cast<int>(file.read(rt::buffer_u8));
    if (!file.require(count * kSmallestNode, std::to_string(count) + " nodes")) return;
    for (int n = 0; n < count; ++n) {
        // Appended first and filled in place, so the paths of a node cut short still belong to it.
        NodeEntry& node = model.nodeList.emplace_back();
        node.type = file.read(rt::buffer_u8);
        const Frame f = read_frame(file);
        node.matrix = kaz_matrix_create_up(f.x, f.y, f.z, f.to, f.up);
        if (file.read(rt::buffer_u8) != 0) {
            node.light = kaz::RealArray(8);
            for (double& v : node.light) v = file.read(rt::buffer_f32);
            model.lightIndexList.push_back(4 * n + 2);
        }
        if (!read_properties(file, node)) return;
    }
    for (double& channel : model.amCol) channel = file.read(rt::buffer_u8) / 255;
}
