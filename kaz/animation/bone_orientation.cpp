/*
 * Multiplies a bone's eight sample values by its bind dualquat and normalises the product.
 */
#include <kaz/animation/bone_orientation.h>

#include <kaz/animation/model_ref.h>
#include <kaz/math/dualquat.h>

kaz::RealArray kaz_sample_get_bone_orientation(kaz::Reals sample, int bone) {
    const kaz::RealArray identity = kaz_dualquat_create_identity();
    // Without two elements, size() - 2 below would wrap around.
    if (sample.size() < 2 || bone < 0) return identity;
    const ModelRecord* record = kaz__model_from_value(sample.back());
    const auto b = static_cast<std::size_t>(bone);
    // A two-bone sample has 18 elements: bone 1 ends at 16 and fits, bone 2 would need 24.
    if (!record || b >= record->bindPose.size() || 8 * b + 8 > sample.size() - 2) return identity;
    const kaz::RealArray R = kaz_dualquat_multiply(sample.subspan(8 * b, 8), record->bindPose[b].dq);
    return kaz_dualquat_normalize(R);
}
