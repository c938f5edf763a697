/*
 * Answers questions about a model's nodes by looking the record up afresh on each call, so it
 * keeps no state of its own. Queries that name a node go through node_of, which checks the model
 * id and then the index; property queries add a bounds check on the list, and the position and
 * axis getters share one matrix reader. The list and matrix getters hand out pointers into the
 * record, good only while it lives and its node list is unchanged.
 */
#include <kaz/model/node.h>

#include <cmath>
#include <cstddef>
#include <limits>

#include <kaz/runtime/numeric.h>

namespace {

const NodeEntry* node_of(int model, int node) {
    const ModelRecord* record = kaz_model_get(model);
    if (!record || node < 0 || static_cast<std::size_t>(node) >= record->nodeList.size()) return nullptr;
    return &record->nodeList[static_cast<std::size_t>(node)];
}

// Element `index` of the node's property list, or nullptr.
const NodeValue* property_element(int model, int node, long long index) {
    const NodeEntry* entry = node_of(model, node);
    if (!entry || index < 0 || static_cast<unsigned long long>(index) >= entry->propertyList.size()) {
        return nullptr;
    }
    return &entry->propertyList[static_cast<std::size_t>(index)];
}

// Takes three values from `first` on: 12 needs a matrix of at least 15 values and gives elements
// 12, 13 and 14.
std::optional<kaz::RealArray> matrix_row(int model, int node, std::size_t first) {
    const NodeEntry* entry = node_of(model, node);
    // A node matrix always has 16 values when read from a file; a shorter one has no such row.
    if (!entry || entry->matrix.size() < first + 3) return std::nullopt;
    return kaz::RealArray{entry->matrix[first], entry->matrix[first + 1], entry->matrix[first + 2]};
}

}  // namespace

const std::vector<NodeEntry>* kaz_node_get_list(int model) {
    const ModelRecord* record = kaz_model_get(model);
    return record ? &record->nodeList : nullptr;
}

int kaz_node_get_number(int model) {
    const ModelRecord* record = kaz_model_get(model);
    return record ? static_cast<int>(record->nodeList.size()) : 0;
}

std::optional<std::string> kaz_node_get_name(int model, int node) {
    const NodeEntry* entry = node_of(model, node);
    if (!entry) return std::nullopt;
    // Not null here, since node_of has just found the same record.
    const ModelRecord* record = kaz_model_get(model);
    // Keys are whole bytes; a key that is not a whole number (or NaN, or past int) names no type.
    const double key = entry->type;
    constexpr double kLowest = std::numeric_limits<int>::min(), kHighest = std::numeric_limits<int>::max();
    // The negated range test also refuses NaN, which fails both comparisons. It must come before
    // the cast, which is undefined for a value outside int. A key of 4.5 truncates to 4, differs,
    // and is refused.
    if (!(key >= kLowest && key <= kHighest) || key != std::trunc(key)) return std::nullopt;
    const auto found = record->nodeTypeNames.find(static_cast<int>(key));
    if (found == record->nodeTypeNames.end()) return std::nullopt;
    return found->second;
}

const kaz::RealArray* kaz_node_get_matrix(int model, int node) {
    const NodeEntry* entry = node_of(model, node);
    return entry ? &entry->matrix : nullptr;
}

std::optional<kaz::RealArray> kaz_node_get_position(int model, int node) {
    return matrix_row(model, node, 12);
}
std::optional<kaz::RealArray> kaz_node_get_tovector(int model, int node) {
    return matrix_row(model, node, 0);
}
std::optional<kaz::RealArray> kaz_node_get_upvector(int model, int node) {
    return matrix_row(model, node, 8);
}

int kaz_node_get_light_type(int model, int node) {
    const NodeEntry* entry = node_of(model, node);
    // A light has eight values; [0] (or anything shorter) is no light.
    if (!entry || entry->light.size() < 8) return kNodeLightNone;
    const double w = entry->light[3];
    if (rt::greater(w, 0)) return kNodeLightPoint;
    if (rt::less(w, 0)) return kNodeLightCone;
    if (rt::equal(w, 0)) return kNodeLightDirectional;
    return kNodeLightNone;  // not a number
}

int kaz_node_get_property_number(int model, int node) {
    const NodeEntry* entry = node_of(model, node);
    return entry ? static_cast<int>(entry->propertyList.size()) : 0;
}

std::optional<double> kaz_node_get_property_type(int model, int node, int property) {
    // 2LL widens the doubling, so property 2000000000 becomes index 4000000000, past the list,
    // instead of overflowing int.
    const NodeValue* element = property_element(model, node, 2LL * property);
    if (!element) return std::nullopt;
    // get_if gives null for a text or a path id, so neither is returned as a type.
    const double* type = std::get_if<double>(element);
    if (!type) return std::nullopt;
    return *type;
}

std::optional<NodeValue> kaz_node_get_property(int model, int node, int property) {
    const NodeValue* element = property_element(model, node, 2LL * property + 1);
    if (!element) return std::nullopt;
    // Returns a copy, so a text outlives the record.
    return *element;
}
