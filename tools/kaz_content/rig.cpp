/*
 * Turns joints and poses into the bone, keyframe and animation records of the model writer. A
 * bone's index is its place in the order of add() calls, and keyframe() takes bone 0 as the root,
 * so the root must be added first. Poses are collected in a PoseBuilder and combined with the
 * skeleton's joints by animation().
 */
#include "tools/kaz_content/rig.h"

#include <numbers>

#include <kaz/math/dualquat.h>
#include <kaz/math/quat.h>

namespace kaz_content {

int Skeleton::add(Vec3 joint, int parent) {
    joints_.push_back(joint);
    parents_.push_back(parent < 0 ? 0 : parent);
    return size() - 1;
}

std::vector<kaz_writer::FileBone> Skeleton::file_bones() const {
    std::vector<kaz_writer::FileBone> out;
    for (const Vec3& j : joints_) {
        kaz_writer::FileBone b;
        const kaz::RealArray dq = kaz_dualquat_create(0, 0, 0, 1, j.x, j.y, j.z);
        for (int k = 0; k < 8; ++k) b.dq[k] = static_cast<float>(dq[k]);
        // out.size() is still this bone's own index here, so the parent must be read before the
        // push_back.
        b.parent = parents_[out.size()];
        out.push_back(b);
    }
    return out;
}

void Skeleton::bind(Mesh& mesh, int bone) {
    mesh.for_each([bone](Vertex& v) {
        // The index is stored in one byte, so bones beyond 255 cannot be addressed.
        v.bones = {static_cast<std::uint8_t>(bone), 0, 0, 0};
        v.weights = {255, 0, 0, 0};
    });
}

kaz_writer::FileKeyframe Skeleton::keyframe(double time, const std::vector<kaz::RealArray>& rotations,
                                            Vec3 rootOffset) const {
    kaz_writer::FileKeyframe key;
    key.time = static_cast<float>(time);
    for (int b = 0; b < size(); ++b) {
        // Local value: the bind offset from the parent's joint (the root: its own), after the turn.
        const Vec3 t = b == 0 ? rootOffset : joints_[b] - joints_[parents_[b]];
        // For a child at (0, 0, 6) whose parent is at (0, 0, 4), t is (0, 0, 2).
        const kaz::RealArray dq = kaz_dualquat_set_translation(rotations[b], t.x, t.y, t.z);
        std::array<float, 8> values{};
        for (int k = 0; k < 8; ++k) values[k] = static_cast<float>(dq[k]);
        key.bones.push_back(values);
    }
    return key;
}

// The count must be at least the skeleton's size(), since keyframe() reads one rotation per bone
// without checking.
PoseBuilder::PoseBuilder(int bones)
    : rotations(static_cast<std::size_t>(bones), kaz::RealArray{0, 0, 0, 1}) {}

PoseBuilder& PoseBuilder::turn(int bone, double degrees, Vec3 axis) {
    const kaz::RealArray q = kaz_quat_create(degrees * std::numbers::pi / 180, axis.x, axis.y, axis.z);
    rotations[bone] = kaz_quat_multiply(q, rotations[bone]);
    return *this;
}

PoseBuilder& PoseBuilder::offset(Vec3 o) {
    rootOffset = o;
    return *this;
}

kaz_writer::FileAnimation animation(const Skeleton& skeleton, std::string name,
                                    const std::vector<std::pair<double, PoseBuilder>>& keys) {
    kaz_writer::FileAnimation a;
    a.name = std::move(name);
    // Keyframes are stored in the order given; nothing here sorts them by time.
    for (const auto& [time, pose] : keys)
        a.keyframes.push_back(skeleton.keyframe(time, pose.rotations, pose.rootOffset));
    return a;
}

}  // namespace kaz_content
