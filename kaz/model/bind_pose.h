#pragma once
// A rig's bind pose, one BindBone per bone (bone b is element b), and the facts about each bone that
// the skinning reads on every sample, made when the bone is stored. The bones can be read freely;
// they are written only through the members below, each of which brings the facts of the bones it
// writes up to date, so the facts can never describe bones that are no longer there.
#include <array>
#include <cstddef>
#include <span>
#include <vector>

// One bone of the bind pose.
struct BindBone {
    std::array<double, 8> dq{};  // the bone's bind-pose dualquat in model space
    int parent = 0;              // index of the parent bone; the root names 0; always < bone count
    int extra = 0;               // a byte kept only so the writer can store it back
};

class BindPose {
  public:
    // What the skinning needs of a bone besides its slots: the conjugate of its bind value, by which
    // every skinning value is multiplied, and whether that multiplication is by the identity.
    struct Facts {
        std::array<double, 8> conjugate{};  // [-rx, -ry, -rz, rw, -dx, -dy, -dz, dw] of dq
        bool identity = false;              // dq is [0, 0, 0, 1, 0, 0, 0, 0] (zeros of either sign)
    };

    BindPose() = default;
    BindPose(std::vector<BindBone> bones);  // NOLINT: a bind pose is its list of bones
    BindPose& operator=(std::vector<BindBone> bones);

    std::size_t size() const { return bones_.size(); }
    bool empty() const { return bones_.empty(); }
    const BindBone& operator[](std::size_t b) const { return bones_[b]; }
    const BindBone& back() const { return bones_.back(); }
    std::vector<BindBone>::const_iterator begin() const { return bones_.begin(); }
    std::vector<BindBone>::const_iterator end() const { return bones_.end(); }
    operator std::span<const BindBone>() const { return bones_; }  // NOLINT: read as a list of bones

    void push_back(const BindBone& bone);
    void pop_back();  // of a bind pose without bones: reported, nothing changes
    void clear();
    // Replaces bone b; a b that is not below size() is reported and changes nothing.
    void set(std::size_t b, const BindBone& bone);

    // The facts of bone b (below size()), true to its current value.
    const Facts& facts(std::size_t b) const { return facts_[b]; }

  private:
    static Facts facts_of(const BindBone& bone);

    std::vector<BindBone> bones_;
    std::vector<Facts> facts_;  // one per bone, always
};
