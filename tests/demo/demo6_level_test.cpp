// Demo 6's player on the generated level (the content generator's own file, not a stand-in), where
// the level's shape matters: a fall onto the floor along one of its grid lines, and a run into the
// border.
#include <gtest/gtest.h>

#include <kaz/animation/animation_lookup.h>
#include <kaz/runtime/game/game.h>
#include "demo/demo6_globals.h"
#include "demo/demo6_player.h"
#include "tests/demo/demo_fixture.h"
#include "tools/kaz_content/content.h"

namespace kaz_test {
namespace {

class DemoSixLevel : public DemoGameTest {
  protected:
    void SetUp() override {
        DemoGameTest::SetUp();
        for (const kaz_content::ContentFile& f : kaz_content::demo6_files()) {
            if (f.path != "Demo 6/LevelModel.kaz") continue;
            ASSERT_TRUE(
                kaz_writer::save_bytes(kaz_writer::write_model_file(f.model).bytes, dirs.working() + f.path));
        }
    }
    // The player after its landing frames, moved to (x, y, z), facing +x as it spawned.
    oDemo6Player& player_at(double x, double y, double z) {
        game->run(2);
        oDemo6Player* p = rt::instance_first<oDemo6Player>();
        EXPECT_NE(p, nullptr);
        p->oMat[12] = p->prevMat[12] = p->x = x;
        p->oMat[13] = p->prevMat[13] = p->y = y;
        p->oMat[14] = p->prevMat[14] = p->z = z;
        return *p;
    }
};

// The platform at the top of the stairs stands on the floor's grid line y = -300, and a straight run
// keeps the player's y exactly on it: the fall off the platform's end crosses the floor plane in one
// step on an edge that two floor triangles share, where the segment cast once found neither and the
// push-out then drove her down through the floor for ever.
TEST_F(DemoSixLevel, AJumpOffThePlatformAlongAGridLineLandsOnTheFloor) {
    start("0:6,3-100:up,9-11:space");
    oDemo6Player& p = player_at(380, -300, 80);
    for (int f = 0; f < 90; ++f) {
        game->run(1);
        ASSERT_EQ(p.y, -300) << "frame " << f << ": the run left the grid line";
        ASSERT_GE(p.z, 8 - 1e-6) << "frame " << f << ": below the floor at x " << p.x;
    }
    EXPECT_GT(p.x, 520) << "past the platform's end";
    EXPECT_NEAR(p.z, 8, 1e-6);
    EXPECT_EQ(p.ground, 1);
}

// The border's inner faces stop her; the low kerb drawn along them is not in the level's collision
// data, so running into it at full speed neither lifts her nor lets her fall.
TEST_F(DemoSixLevel, RunningIntoTheBorderAtFullSpeedKeepsHerOnTheFloor) {
    start("0:6,3-100:up");
    oDemo6Player& p = player_at(600, 30, 8);
    const double fall = kaz_animation_get_index(modPlayer, "Fall");
    for (int f = 0; f < 90; ++f) {
        game->run(1);
        ASSERT_NEAR(p.z, 8, 1e-6) << "frame " << f << " at x " << p.x;
        ASSERT_EQ(p.ground, 1) << "frame " << f;
        ASSERT_NE(p.animIndex, fall) << "frame " << f;
    }
    EXPECT_NEAR(p.x, 792, 1e-6) << "against the border's face at x = 800";
}

}  // namespace
}  // namespace kaz_test
