#pragma once
// Skeletons and keyframed animations for the skinned demo models. Bones are bound with no rotation
// at their joints (model space), so a bone's local axes are the model's axes: a pose turns bones
// about model-aligned axes through their joints.
#include <string>
#include <vector>

#include <kaz/math/real_array.h>
#include "tools/kaz_content/geometry.h"
#include "tools/model_writer/model_file_writer.h"

namespace kaz_content {

class Skeleton {
  public:
    // Adds a bone whose joint is at `joint`; parent -1 for the root (stored as 0). Returns its index.
    int add(Vec3 joint, int parent);
    int size() const { return static_cast<int>(joints_.size()); }
    std::vector<kaz_writer::FileBone> file_bones() const;
    // Every vertex of the mesh fully weighted to the bone.
    static void bind(Mesh& mesh, int bone);

    // One keyframe's local values: bone b turned by rotations[b] (a quat) about its joint; the root
    // also moved by `rootOffset`.
    kaz_writer::FileKeyframe keyframe(double time, const std::vector<kaz::RealArray>& rotations,
                                      Vec3 rootOffset) const;

  private:
    std::vector<Vec3> joints_;
    std::vector<int> parents_;
};

// The rotations of one pose, identity for every bone until turned.
struct PoseBuilder {
    std::vector<kaz::RealArray> rotations;
    Vec3 rootOffset{};

    explicit PoseBuilder(int bones);
    // Turns the bone by `degrees` about the axis (after what it already has).
    PoseBuilder& turn(int bone, double degrees, Vec3 axis);
    PoseBuilder& offset(Vec3 o);
};

kaz_writer::FileAnimation animation(const Skeleton& skeleton, std::string name,
                                    const std::vector<std::pair<double, PoseBuilder>>& keys);

}  // namespace kaz_content
