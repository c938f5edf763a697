// Reading a bone's model-space value back from a sample.
#include <kaz/animation/bone_orientation.h>
#include <kaz/animation/sample_blend.h>
#include <kaz/animation/sample_create.h>
#include "tests/animation/rig_fixture.h"

namespace kaz_test {
namespace {

// Two bones with turned and shifted bind values, and one animation with a single key, so the
// sample at time 0 is exactly pose1.
class BoneOrientationTest : public RigTest {
  protected:
    void SetUp() override {
        bind = {{.dq = rigid(0.2, {0, 0, 1}, {0, 0, 1}), .parent = 0},
                {.dq = rigid(0.6, {1, 0, 0}, {1, 0, 1}), .parent = 0}};
        // Pose values are relative to the parent: bone 1 is its local bind value with a further
        // turn, and bone 0 is a plain shift.
        pose1 = {translation(0.5, 0, 0),
                 multiply(local_bind_value(bind, 1), rigid(0.9, {0, 1, 0}, {0, 0, 0}))};
        model = make_model(bind, {animation("A", {{0, pose1}})});
    }
    std::vector<BindBone> bind;
    std::vector<DQ> pose1;
    int model = -1;
};

TEST_F(BoneOrientationTest, GivesTheBonesPosedModelSpaceValue) {
    const std::vector<double> sample = kaz_sample_create(model, 0, 3, 0);
    // The root's pose is applied on its bind value, and the child's on the posed root.
    const DQ world0 = multiply(bind[0].dq, pose1[0]);
    const DQ world1 = multiply(world0, pose1[1]);
    expect_near(kaz_sample_get_bone_orientation(sample, 0), unit(world0), 1e-12);
    expect_near(kaz_sample_get_bone_orientation(sample, 1), unit(world1), 1e-12);
}

TEST_F(BoneOrientationTest, IdentityAndZeroBones) {
    // A sample built by hand: 8 numbers per bone, then 0 and the model. Bone 0 has the identity,
    // so it should stay at its bind value.
    std::vector<double> sample(kIdentity.begin(), kIdentity.end());
    sample.insert(sample.end(), 8, 0.0);
    sample.insert(sample.end(), {0, double(model)});
    const std::vector<double> copy = sample;
    expect_near(kaz_sample_get_bone_orientation(sample, 0), unit(bind[0].dq));
    // A bone of zeros gives a 1 in the first place, unlike kIdentity, which has it in the fourth.
    expect_near(kaz_sample_get_bone_orientation(sample, 1), std::vector<double>{1, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(kaz_sample_get_bone_orientation(sample, 0), kaz_sample_get_bone_orientation(sample, 0));
    EXPECT_EQ(sample, copy);
}

TEST_F(BoneOrientationTest, OfABlendIsTheProductOfTheBlendedValues) {
    const std::vector<double> a = kaz_sample_create(model, 0, 3, 0);
    std::vector<double> b = a;
    // Only bone 0 is replaced, so the two samples differ in the root alone.
    for (int k = 0; k < 8; ++k) b[std::size_t(k)] = kIdentity[std::size_t(k)];
    const std::vector<double> mixed = kaz_sample_blend(a, b, 0.5);
    DQ m;
    std::copy(mixed.begin(), mixed.begin() + 8, m.begin());
    // The blended value is multiplied from the left onto the bind value.
    expect_near(kaz_sample_get_bone_orientation(mixed, 0), unit(multiply(m, bind[0].dq)));
}

TEST_F(BoneOrientationTest, BadInputGivesTheIdentity) {
    const std::vector<double> sample = kaz_sample_create(model, 0, 3, 0);
    std::vector<double> orphan = sample;
    orphan.back() = 12345;
    // In turn: a bone past the end, a negative bone, a sample naming an unknown model, an empty
    // sample and one without any bone values.
    for (const auto& [s, bone] : std::vector<std::pair<std::vector<double>, int>>{
             {sample, 2}, {sample, -1}, {orphan, 0}, {{}, 0}, {{0, double(model)}, 0}}) {
        expect_near(kaz_sample_get_bone_orientation(s, bone), kIdentity);
    }
}

}  // namespace
}  // namespace kaz_test
