#pragma once
// Editing single bones of a pose (pose.h) in place. Each script reads and writes only the eight
// values of one bone; the other bones and the trailing animation index and model id are kept. The
// caller's array itself is changed. Every script returns 0.
//
// A bone index the pose does not hold, a pose whose model (its last element) names nothing or has no
// bind pose, or a bone the bind pose does not have, leaves the pose unchanged.
#include <span>

#include <kaz/math/real_array.h>
#include <kaz/model/model_record.h>

// Moves bone `bone` by the rigid motion dq (a dualquat, model axes) about its parent's bind position:
// with unit values, pB L' = tau(P) dq tau(-P) pB L, pB the parent's bind value, P its translation.
// The bone's new local value is normalised in model space, so even the identity motion changes a bone
// whose values are not unit. The root's parent is itself. A dq shorter than 8 values leaves the pose
// unchanged.
double kaz_pose_transform_bone(std::span<double> pose, int bone, kaz::Reals dq);

// The intermediate values of kaz_pose_rotate_bone_global, for callers that want them.
struct KazPoseRotation {
    BindBone pBind{};             // the parent's bind bone
    kaz::RealArray rotationDQ{};  // the rotation as a dualquat
    kaz::RealArray worldDQ{};     // the bone's new model-space value, parent in its bind pose
    kaz::RealArray T{};           // the turned bone's offset from the parent's bind position
    kaz::RealArray pT{};          // the parent's bind position
    kaz::RealArray Q{};           // the bone's new eight values
};

// Turns bone `bone` by `angle` radians about the axis (ax, ay, az) in model axes through its parent's
// bind position: kaz_pose_transform_bone with kaz_dualquat_create(angle, ax, ay, az, 0, 0, 0). The
// axis is not normalised (a unit axis is expected). Fills *scratch when given and the edit is made.
double kaz_pose_rotate_bone_global(std::span<double> pose, int bone, double ax, double ay, double az,
                                   double angle, KazPoseRotation* scratch = nullptr);

// Does nothing; kept for callers of the old local rotation, which never worked.
double kaz_pose_rotate_bone_local_DOESNTWORK();

// Copies bone `bone`'s eight values from sourceFrame into frame.
double kaz_pose_replace_bone(std::span<double> frame, kaz::Reals sourceFrame, int bone);

// Moves bone `bone`'s eight values toward targetFrame's: old + (target - old) * amount, component by
// component, not clamped, not normalised. A bone that either pose lacks leaves frame unchanged.
double kaz_pose_lerp_bone(std::span<double> frame, kaz::Reals targetFrame, int bone, double amount);
