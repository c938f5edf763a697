// Dual-quaternion skinning in every model shader: a bone's translation moves the vertices it weighs,
// and animate 0 leaves them as stored.
#include <cmath>

#include <kaz/model/draw.h>
#include <kaz/model/globals.h>
#include "tests/model/draw_scene.h"

namespace kaz_test {
namespace {

// A sample of `bones` identity bones (8 values each), then the animation index and the model id.
std::vector<double> identity_sample(int bones, int model) {
    std::vector<double> sample;
    for (int b = 0; b < bones; ++b) sample.insert(sample.end(), {0, 0, 0, 1, 0, 0, 0, 0});
    sample.insert(sample.end(), {0, static_cast<double>(model)});
    return sample;
}

// Bone b moved by (x, y, z): the dual part is 0.5 t r with r the identity.
void translate_bone(std::vector<double>& sample, int b, double x, double y, double z) {
    sample[8 * b + 4] = 0.5 * x;
    sample[8 * b + 5] = 0.5 * y;
    sample[8 * b + 6] = 0.5 * z;
    sample[8 * b + 7] = 0;
}

class SkinningTest : public DrawTest, public ::testing::WithParamInterface<int> {
  protected:
    // A white square left of the centre, bound to the given bones and weights.
    // Stored facing away, it faces the camera once turned half round.
    int square_on_the_left(std::array<int, 4> bones, std::array<int, 4> weights, bool facingAway = false) {
        KAZ_ambientColor = {1, 1, 1};
        Vertex v = facing_vertex(GetParam());
        if (facingAway) {
            v.normal = {0, 0, 1};
            if (GetParam() == 3) v.colour = {128, 128, 255, 255};
        }
        v.bones = bones;
        v.weights = weights;
        return make_model({material_of_type(GetParam())},
                          {{quad(-0.6f, -0.1f, -0.4f, 0.1f, v), 0, solid_texture(255, 255, 255)}});
    }
    bool lit(int x, int y) { return pixel(x, y)[0] > 128; }
    // Picture columns of the square where it was stored, and half a picture to the right.
    bool at_rest() { return lit(256, 384) && !lit(512, 384); }
    bool moved_right() { return !lit(256, 384) && lit(512, 384); }
};

// A vertex bound to `bones` with `weights`, drawn with a sample of `sampleBones` bones of which bone
// `moved` is translated by dx along x.
struct MoveCase {
    const char* name;
    std::array<int, 4> bones;
    std::array<int, 4> weights;
    int sampleBones;
    int moved;
    double dx;
};

TEST_P(SkinningTest, BoneTranslationsMoveTheVertices) {
    const MoveCase cases[] = {
        {"one bone", {1, 0, 0, 0}, {255, 0, 0, 0}, 2, 1, 0.5},
        {"the last bone of sixty-four", {63, 0, 0, 0}, {255, 0, 0, 0}, 64, 63, 0.5},
        // Half bone 1 (moved 1.0), half bone 2 (not moved): the blend moves by 0.5.
        {"weights blend the bones", {1, 2, 0, 0}, {128, 128, 0, 0}, 3, 1, 1.0},
        // Bone 64 lies past boneDQ; the vertex follows its other bone only.
        {"bones beyond sixty-four are ignored", {64, 1, 0, 0}, {128, 128, 0, 0}, 2, 1, 0.5},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        clear_frame();
        const int model = square_on_the_left(c.bones, c.weights);
        std::vector<double> sample = identity_sample(c.sampleBones, model);
        translate_bone(sample, c.moved, c.dx, 0, 0);
        kaz_model_draw(model, sample);
        EXPECT_TRUE(moved_right());
    }
}

TEST_P(SkinningTest, WithoutASampleTheVerticesStayAsStored) {
    const int model = square_on_the_left({1, 0, 0, 0}, {255, 0, 0, 0});
    std::vector<double> sample = identity_sample(2, model);
    translate_bone(sample, 1, 0.5, 0, 0);
    kaz_model_draw(model, sample);  // leaves boneDQ set in the shader
    clear_frame();
    kaz_model_draw(model);
    EXPECT_TRUE(at_rest());
}

TEST_P(SkinningTest, OnlyBonesBeyondSixtyFourLeaveTheVertexAsStored) {
    const int model = square_on_the_left({200, 255, 0, 0}, {128, 127, 0, 0});
    kaz_model_draw(model, identity_sample(2, model));
    EXPECT_TRUE(at_rest());
}

TEST_P(SkinningTest, WeightsSummingToZeroLeaveTheVertexAsStored) {
    const int model = square_on_the_left({1, 0, 0, 0}, {0, 0, 0, 0});
    std::vector<double> sample = identity_sample(2, model);
    translate_bone(sample, 1, 0.5, 0, 0);
    kaz_model_draw(model, sample);
    EXPECT_TRUE(at_rest());
}

TEST_P(SkinningTest, RotationTurnsPositionsAboutTheOrigin) {
    // Bone 1 turns 180 degrees about y: the square on the left comes to the right.
    const int model = square_on_the_left({1, 0, 0, 0}, {255, 0, 0, 0}, true);
    std::vector<double> sample = identity_sample(2, model);
    sample[8] = 0, sample[9] = 1, sample[10] = 0, sample[11] = 0;  // the quat (0, 1, 0, 0)
    // Keep z: the turn takes z = 0.5 to -0.5; a translation of (0, 0, 1) brings it back.
    // The dual half is 0.5 t r with t = (0, 0, 1, 0), r = (0, 1, 0, 0): (-0.5, 0, 0, 0).
    sample[12] = -0.5, sample[13] = 0, sample[14] = 0, sample[15] = 0;
    kaz_model_draw(model, sample);
    EXPECT_TRUE(lit(768, 384));
    EXPECT_FALSE(lit(256, 384));
}

INSTANTIATE_TEST_SUITE_P(Types, SkinningTest, ::testing::Values(0, 1, 2, 3, 4, 5),
                         [](const auto& info) { return "type" + std::to_string(info.param); });

}  // namespace
}  // namespace kaz_test
