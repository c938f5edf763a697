// A skinned model drawn through kaz_model_draw with samples from the animation code moves on screen.
#include <kaz/animation/animation_linearize.h>
#include <kaz/animation/pose.h>
#include <kaz/animation/pose_edit.h>
#include <kaz/animation/sample_create.h>
#include <kaz/animation/sample_from_pose.h>
#include <kaz/model/draw.h>
#include <kaz/model/globals.h>
#include "tests/animation/rig_fixture.h"
#include "tests/model/draw_scene.h"

namespace kaz_test {
namespace {

// A white square left of the centre, all on bone 1 of a two-bone rig. Its animation leaves the
// square in place at time 0 and slides bone 1 half a picture to the right at time 0.5.
class SkinnedDrawTest : public DrawTest {
  protected:
    void SetUp() override {
        DrawTest::SetUp();
        KAZ_ambientColor = {1, 1, 1};
        Vertex v = facing_vertex(0);
        v.bones = {1, 0, 0, 0};
        v.weights = {255, 0, 0, 0};
        model = make_model({material_of_type(0)},
                           {{quad(-0.6f, -0.1f, -0.4f, 0.1f, v), 0, solid_texture(255, 255, 255)}});
        ModelRecord& r = *kaz_model_get(model);
        r.bindPose = {{.dq = kIdentity, .parent = 0}, {.dq = translation(-0.5, 0, 0), .parent = 0}};
        const DQ rest = local_bind_value(r.bindPose, 1);
        const DQ slid = multiply(translation(0.5, 0, 0), rest);
        r.animationList = {animation("Slide", {{0, {kIdentity, rest}}, {0.5, {kIdentity, slid}}})};
    }
    bool lit(int x, int y) { return pixel(x, y)[0] > 128; }
    bool at_rest() { return lit(256, 384) && !lit(512, 384); }
    bool moved_right() { return !lit(256, 384) && lit(512, 384); }
    void draw(const std::vector<double>& sample) {
        clear_frame();
        kaz_model_draw(model, sample);
    }
    int model = -1;
};

TEST_F(SkinnedDrawTest, SampledAnimationMovesTheSquare) {
    draw(kaz_sample_create(model, 0, 3, 0));
    EXPECT_TRUE(at_rest());
    draw(kaz_sample_create(model, 0, 3, 0.5));
    EXPECT_TRUE(moved_right());
}

TEST_F(SkinnedDrawTest, BakedAnimationMovesTheSquare) {
    kaz_animation_linearize(model, 0, 3, 4);
    draw(kaz_sample_create(model, 0, 0, 0.5));
    EXPECT_TRUE(moved_right());
}

TEST_F(SkinnedDrawTest, ARotatedPoseBoneTurnsTheSquareAboutItsParent) {
    // Bone 1's parent, the root, sits at the origin: half a turn about z takes the square from the
    // left of the centre to the right.
    std::vector<double> pose = kaz_pose_create(model, 0, 3, 0);
    kaz_pose_rotate_bone_global(pose, 1, 0, 0, 1, 3.14159265358979323846);
    draw(kaz_sample_create_from_pose(pose));
    EXPECT_FALSE(lit(256, 384));
    EXPECT_TRUE(lit(768, 384));
}

}  // namespace
}  // namespace kaz_test
