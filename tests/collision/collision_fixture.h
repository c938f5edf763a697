#pragma once
// Fixtures of the collision tests: models registered in code with collision buffers (from the builder
// or from hand-written values), a brute-force reference over all triangles, and seeded test levels.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <vector>

#include <kaz/collision/region_tree_builder.h>
#include <kaz/math/real_array.h>
#include <kaz/model/model_record.h>

namespace kaz_collision {
class CastIndex;
}

namespace kaz_test {

using Triangle9 = std::array<double, 9>;
using Triangle12 = std::array<double, 12>;

// The values 0, 1, 2, ... (`values` of them): as triangle records, value k of triangle i is 12i + k.
std::vector<double> counting(int values);

// Little-endian floats, as the file stores them.
std::vector<std::uint8_t> float_bytes(std::span<const double> values);
// colTri records of triangles given with their normals.
std::vector<std::uint8_t> triangle_records(const std::vector<Triangle12>& triangles);
Triangle12 with_normal(const Triangle9& t);

// A registered model that owns its collision buffers and releases everything at the end.
class CollisionModel {
  public:
    CollisionModel(std::span<const std::uint8_t> triangles, std::span<const std::uint8_t> regions);
    explicit CollisionModel(const CollisionData& data) : CollisionModel(data.triangles, data.regions) {}
    // A model without collision data.
    CollisionModel();
    ~CollisionModel();
    CollisionModel(const CollisionModel&) = delete;
    CollisionModel& operator=(const CollisionModel&) = delete;

    int id() const { return id_; }
    ModelRecord& record() const { return *kaz_model_get(id_); }
    void optimize() const;

  private:
    int id_ = -1;
};

// The index the buffer form's cast gets for the model's buffers as they are now (made as the load
// makes it), or nullptr.
const kaz_collision::CastIndex* buffer_index_now(const CollisionModel& model);

// A tree of hand-written values: the header (root value, origin, edge, count) then `body` from
// value 8 on.
std::vector<double> tree(double root, std::array<double, 3> origin, double edge, double count,
                         std::vector<double> body);

// A seeded level: a bumpy ground of `cells` x `cells` quads over `size` units, with a few boxes and
// ramps standing on it; triangles wound counter-clockwise seen from outside.
std::vector<Triangle9> test_level(std::uint32_t seed, int cells, double size);
// The collision data of such a level, its tree split at most `maxDepth` levels deep down to
// `perLeaf` triangles a leaf, with cells grown by `padding`. Check `error` before using it.
CollisionData seeded_level_data(std::uint32_t seed, int cells, double size, int maxDepth, int perLeaf,
                                double padding = 0);

// A seeded level of closed solids over a ground quad of `size` x `size` units at height 0: `boxes`
// boxes and `tetrahedra` tetrahedra, some standing on the ground (their bottom faces in its plane),
// some floating above it, every other one with its corners on a lattice of size / 32 (so that faces
// and edges lie on the planes of the tree's cells). `solids` holds each solid's bounds, lo then hi.
struct SolidsLevel {
    std::vector<Triangle9> triangles;
    std::vector<std::array<double, 6>> solids;
};
SolidsLevel closed_solids_level(std::uint32_t seed, double size, int boxes, int tetrahedra);

// Whether the two hold the very same doubles, bit for bit (a NaN equals itself, 0 is not -0).
bool same_bits(const kaz::RealArray& a, const kaz::RealArray& b);

// The region tree's values, as the buffer's floats hold them.
std::vector<double> region_values(const CollisionData& data);
// The places of a sound tree: its child values and its leaf lists' values (count, then entries).
struct TreePlaces {
    std::vector<std::size_t> children, leafValues;
};
// Adds the places of the subtree whose child value is at `slot`.
void find_places(const std::vector<double>& values, std::size_t slot, TreePlaces& out);

// Brute force over all stored triangles (the values as stored, relative to the origin).
struct BruteForce {
    std::vector<Triangle12> triangles;
    std::array<double, 3> origin;
    explicit BruteForce(const CollisionData& data);
    // The nearest hit by the cast's own segment-triangle test over every triangle in table order, or
    // the end.
    kaz::RealArray cast(double x1, double y1, double z1, double x2, double y2, double z2) const;
};

// Runs a query on every path: the public script as loaded (its buffer dispatch), the buffer twin, and
// the public script after kaz_collision_optimize; checks that the three agree exactly and returns the
// first result. `what` names the case in failures.
template <class Query, class Twin>
kaz::RealArray every_path(const CollisionModel& model, const std::string& what, Query query, Twin twin) {
    const ModelRecord& record = model.record();
    const auto grid = record.colTriGrid;
    const auto list = record.colRegionList;
    model.record().colTriGrid.reset();
    model.record().colRegionList.reset();
    const kaz::RealArray dispatched = query(model.id());
    const kaz::RealArray buffer = twin(model.id());
    model.optimize();
    const kaz::RealArray unpacked = query(model.id());
    EXPECT_EQ(dispatched, buffer) << what << ": the public script before unpacking is not its buffer twin";
    EXPECT_EQ(unpacked, buffer) << what << ": the unpacked form disagrees with the buffer form";
    model.record().colTriGrid = grid;
    model.record().colRegionList = list;
    return buffer;
}

std::string describe(const kaz::RealArray& a);

}  // namespace kaz_test

namespace kaz {
inline void PrintTo(const RealArray& a, std::ostream* out) {
    *out << kaz_test::describe(a);
}
}  // namespace kaz
