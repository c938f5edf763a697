#pragma once
// Queries on a loaded model's nodes (kaz/model/model_record.h): typed reference frames with an optional
// light and a list of typed properties. Nodes are numbered 0 to kaz_node_get_number - 1; a node's
// properties 0, 1, ... have their type at element 2p and their value at element 2p + 1 of its
// property list. All of these only read.
//
// A model id that names no live record, a node index outside the nodes, or a property index past the
// property list gives the "nothing" of each script (nullptr, nullopt, 0); nothing is reported.
#include <optional>
#include <string>
#include <vector>

#include <kaz/math/real_array.h>
#include <kaz/model/model_record.h>

// The model's node list itself; nullptr for an unknown model. Empty for a file without nodes.
const std::vector<NodeEntry>* kaz_node_get_list(int model);
// The number of nodes; 0 for an unknown model.
int kaz_node_get_number(int model);
// The name that the model's node type table holds for the node's type key; nullopt when the key has
// no name.
std::optional<std::string> kaz_node_get_name(int model, int node);
// The node's own 16-value matrix (not a copy).
const kaz::RealArray* kaz_node_get_matrix(int model, int node);
// New arrays [m12, m13, m14], [m0, m1, m2] and [m8, m9, m10] of the node's matrix: its position, its
// `to` axis and its `up` axis.
std::optional<kaz::RealArray> kaz_node_get_position(int model, int node);
std::optional<kaz::RealArray> kaz_node_get_tovector(int model, int node);
std::optional<kaz::RealArray> kaz_node_get_upvector(int model, int node);

// The kind of the node's light, told by the fourth of its eight values (the KAZ_lights layout).
inline constexpr int kNodeLightNone = 0;         // the node has no light (its light is [0])
inline constexpr int kNodeLightPoint = 1;        // w > 0: a point light of range w
inline constexpr int kNodeLightDirectional = 2;  // w = 0 (within 1e-10): a light along x, y, z
inline constexpr int kNodeLightCone = 3;         // w < 0: a cone light of range -w
// One of the four above; kNodeLightNone also for an unknown model or node.
int kaz_node_get_light_type(int model, int node);

// The number of elements of the node's property list: two per property, so twice the number of
// properties (a property of an unknown type adds one). 0 for an unknown model or node.
int kaz_node_get_property_number(int model, int node);
// Element 2p: 0 a number, 1 a text, 2 a path. nullopt past the list, or where a property of an unknown
// type has shifted the pairs so that element 2p is a value rather than a type.
std::optional<double> kaz_node_get_property_type(int model, int node, int property);
// Element 2p + 1: the number, the text or the path id (a path the model owns, usable with the path
// scripts). nullopt past the list.
std::optional<NodeValue> kaz_node_get_property(int model, int node, int property);
