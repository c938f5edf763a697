/*
 * Two parallel vectors are kept in step here: each writer changes the bones and their facts at the
 * same index, and facts_of is the one place where facts are derived. Bad calls to set and pop_back
 * return before either vector is touched.
 */
#include <kaz/model/bind_pose.h>

#include <string>

#include <kaz/runtime/report.h>

BindPose::BindPose(std::vector<BindBone> bones) : bones_(std::move(bones)) {
    facts_.reserve(bones_.size());
    // Reads the member, as the parameter has already been moved from.
    for (const BindBone& bone : bones_) facts_.push_back(facts_of(bone));
}

BindPose& BindPose::operator=(std::vector<BindBone> bones) {
    return *this = BindPose(std::move(bones));
}

void BindPose::push_back(const BindBone& bone) {
    bones_.push_back(bone);
    facts_.push_back(facts_of(bone));
}

void BindPose::pop_back() {
    if (bones_.empty()) return rt::report_error("BindPose::pop_back: the bind pose has no bones");
    bones_.pop_back();
    facts_.pop_back();
}

void BindPose::clear() {
    bones_.clear();
    facts_.clear();
}

void BindPose::set(std::size_t b, const BindBone& bone) {
    if (b >= bones_.size())
        return rt::report_error("BindPose::set: no bone " + std::to_string(b) + " in a bind pose of " +
                                std::to_string(bones_.size()));
    bones_[b] = bone;
    facts_[b] = facts_of(bone);
}

BindPose::Facts BindPose::facts_of(const BindBone& bone) {
    const std::array<double, 8>& q = bone.dq;
    Facts f;
    // For a unit dual quaternion the conjugate is the inverse, so multiplying by it undoes the
    // bind transform.
    f.conjugate = {-q[0], -q[1], -q[2], q[3], -q[4], -q[5], -q[6], q[7]};
    f.identity =
        q[0] == 0 && q[1] == 0 && q[2] == 0 && q[3] == 1 && q[4] == 0 && q[5] == 0 && q[6] == 0 && q[7] == 0;
    return f;
}
