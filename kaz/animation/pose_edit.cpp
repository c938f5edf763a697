/*
 * Edits one bone's eight values inside a caller's pose. The two moving functions find their pivot
 * through parent_bind and share transform_chain, which takes the bone from local to model space,
 * applies the motion there and comes back; the replace and lerp functions work on the raw values
 * and look up no model. The checks come before the first write, so a refused edit leaves the pose
 * as it was.
 */
#include <kaz/animation/pose_edit.h>

#include <kaz/animation/model_ref.h>
#include <kaz/math/dualquat.h>
#include <kaz/runtime/numeric.h>

namespace {

// Whether a pose holds bone `bone`'s eight values before their trailing two.
bool holds_bone(std::span<const double> pose, int bone) {
    // The size test must come before size() - 2, which is unsigned and would wrap for a shorter
    // pose. A pose of 18 values has 16 before its last two, so it holds bones 0 and 1 and refuses
    // bone 2.
    return bone >= 0 && pose.size() >= 2 && 8 * static_cast<std::size_t>(bone) + 8 <= pose.size() - 2;
}

// The bind bone of `bone`'s parent, when the pose holds the bone and names a model whose bind pose
// has it. The root, and a bone naming no bone as parent, pivot on their own bind value.
const BindBone* parent_bind(std::span<const double> pose, int bone) {
    if (!holds_bone(pose, bone)) return nullptr;
    const auto b = static_cast<std::size_t>(bone);
    const ModelRecord* record = kaz__model_from_value(pose.back());
    if (!record || b >= record->bindPose.size()) return nullptr;
    const int parent = record->bindPose[b].parent;
    const bool named = parent >= 0 && static_cast<std::size_t>(parent) < record->bindPose.size();
    return &record->bindPose[named ? static_cast<std::size_t>(parent) : b];
}

// The transform chain: the motion acts in model axes about the parent's bind position P.
void transform_chain(std::span<double> pose, std::size_t base, const BindBone& pBind, kaz::Reals dq,
                     KazPoseRotation* scratch) {
    const kaz::Reals pB = pBind.dq;
    // L is a view of the pose and not a copy, so the pose may be written only after the product
    // that reads L.
    const kaz::Reals L = pose.subspan(base, 8);
    kaz::RealArray X = kaz_dualquat_multiply(pB, L);
    kaz::RealArray T = kaz_dualquat_get_translation(X);
    const kaz::RealArray P = kaz_dualquat_get_translation(pB);
    // Subtracting P puts the pivot at the origin, so that dq turns about it; adding P afterwards
    // undoes the shift. With P = (1, 0, 0) and the bone at (3, 0, 0), a half turn about z takes
    // the offset (2, 0, 0) to (-2, 0, 0), and the bone ends at (-1, 0, 0).
    X = kaz_dualquat_set_translation(X, T[0] - P[0], T[1] - P[1], T[2] - P[2]);
    X = kaz_dualquat_multiply(dq, X);
    // T is read before P is added back, so scratch receives the offset from the pivot, not the
    // position in the model.
    T = kaz_dualquat_get_translation(X);
    X = kaz_dualquat_set_translation(X, T[0] + P[0], T[1] + P[1], T[2] + P[2]);
    X = kaz_dualquat_normalize(X);
    // The conjugate serves as the inverse of pB, which holds for a unit bind value.
    const kaz::RealArray Q = kaz_dualquat_multiply(kaz_dualquat_get_conjugate(pB), X);
    std::copy(Q.begin(), Q.end(), pose.begin() + static_cast<std::ptrdiff_t>(base));
    if (scratch) {
        scratch->pBind = pBind;
        scratch->worldDQ = X;
        scratch->T = T;
        scratch->pT = P;
        scratch->Q = Q;
    }
}

}  // namespace

double kaz_pose_transform_bone(std::span<double> pose, int bone, kaz::Reals dq) {
    const BindBone* pBind = parent_bind(pose, bone);
    if (!pBind || dq.size() < 8) return 0;
    transform_chain(pose, 8 * static_cast<std::size_t>(bone), *pBind, dq.first(8), nullptr);
    return 0;
}

double kaz_pose_rotate_bone_global(std::span<double> pose, int bone, double ax, double ay, double az,
                                   double angle, KazPoseRotation* scratch) {
    const BindBone* pBind = parent_bind(pose, bone);
    if (!pBind) return 0;
    const kaz::RealArray rotationDQ = kaz_dualquat_create(angle, ax, ay, az, 0, 0, 0);
    transform_chain(pose, 8 * static_cast<std::size_t>(bone), *pBind, rotationDQ, scratch);
    // The chain fills the other fields. When the bone was refused above, scratch keeps its earlier
    // contents.
    if (scratch) scratch->rotationDQ = rotationDQ;
    return 0;
}

double kaz_pose_rotate_bone_local_DOESNTWORK() {
    return 0;
}

double kaz_pose_replace_bone(std::span<double> frame, kaz::Reals sourceFrame, int bone) {
    // Only the bone's place in each pose is checked; the two may differ in length or in model.
    if (!holds_bone(frame, bone) || !holds_bone(sourceFrame, bone)) return 0;
    const std::size_t base = 8 * static_cast<std::size_t>(bone);
    for (std::size_t i = 8; i-- > 0;) frame[base + i] = sourceFrame[base + i];
    return 0;
}

double kaz_pose_lerp_bone(std::span<double> frame, kaz::Reals targetFrame, int bone, double amount) {
    if (!holds_bone(frame, bone) || !holds_bone(targetFrame, bone)) return 0;
    const std::size_t base = 8 * static_cast<std::size_t>(bone);
    for (std::size_t i = 8; i-- > 0;)
        frame[base + i] = rt::lerp(frame[base + i], targetFrame[base + i], amount);
    return 0;
}
