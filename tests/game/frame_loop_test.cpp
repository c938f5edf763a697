/*
 * Checks the order in which a game calls its instances' events. Probes append "name:event" to a
 * shared journal, and each test compares it with the expected sequence after starting a room or
 * running a frame. Creation from inside an event, instance ids and calls made with no game present
 * are covered as well.
 */
#include <gtest/gtest.h>

#include "tests/game/probe.h"

namespace kaz_test {
namespace {

class FrameLoop : public ::testing::Test {
  protected:
    // The probes keep a pointer to it. As a member of the fixture it outlives the game local to
    // each test.
    Journal journal;
};

// An instance finishes both creation events before the next one begins, while room start waits
// until both exist.
TEST_F(FrameLoop, RoomStartRunsPreCreateAndCreatePerInstanceThenRoomStart) {
    rt::GameDef def;
    def.rooms.push_back({"rm", 1024, 768, 0, {placed_probe("a", &journal), placed_probe("b", &journal)}});
    rt::Game game(def, headless());
    ASSERT_TRUE(game.start());
    EXPECT_EQ(journal,
              (Journal{"a:precreate", "a:create", "b:precreate", "b:create", "a:roomstart", "b:roomstart"}));
}

TEST_F(FrameLoop, OneFrameRunsTheGroupsInOrderAndDrawsDeeperInstancesFirst) {
    rt::GameDef def;
    // The depths 0 and 10 make `b` draw before `a`; the step and GUI events keep the order of
    // placement.
    def.rooms.push_back(
        {"rm", 1024, 768, 0, {placed_probe("a", &journal, 0), placed_probe("b", &journal, 10)}});
    rt::Game game(def, headless());
    ASSERT_TRUE(game.start());
    // Drops the entries made by the start, leaving those of the single frame.
    journal.clear();
    game.run_frame();
    EXPECT_EQ(journal, (Journal{"a:beginstep", "b:beginstep", "a:step", "b:step", "a:endstep", "b:endstep",
                                "b:draw", "a:draw", "a:gui", "b:gui"}));
}

TEST_F(FrameLoop, InstanceCreateRunsItsCreateBeforeReturningAndJoinsTheNextGroups) {
    rt::GameDef def;
    Probe* made = nullptr;
    // The child is made while `a` is still in its create event. The lambdas capture by reference,
    // so `made` has to be declared before the game that runs them.
    def.rooms.push_back({"rm", 1024, 768, 0, {placed_probe("a", &journal, 0, [&](Probe& a) {
                             a.onCreate = [&](Probe&) {
                                 made = rt::instance_create_depth<Probe>(3, 4, -5, "child", &journal);
                                 journal.push_back("returned");
                             };
                         })}});
    rt::Game game(def, headless());
    ASSERT_TRUE(game.start());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->x, 3);
    EXPECT_EQ(made->depth, -5);
    EXPECT_EQ(rt::instance_first<Probe>()->object_name(), "a");
    EXPECT_EQ(rt::instance_number<Probe>(), 2);
    // "returned" follows the child's create, so the caller gets a finished instance. The child
    // then takes part in the room start, after `a`.
    EXPECT_EQ(since(journal, "child:precreate"),
              (Journal{"child:precreate", "child:create", "returned", "a:roomstart", "child:roomstart"}));
}

TEST_F(FrameLoop, InstanceIdsFollowThePlacedOnes) {
    rt::GameDef def;
    auto placed = placed_probe("a", &journal);
    // An id fixed by the room is kept, and ids given out later must lie above it to stay unique.
    placed.id = 100003;
    def.rooms.push_back({"rm", 1024, 768, 0, {placed}});
    rt::Game game(def, headless());
    ASSERT_TRUE(game.start());
    EXPECT_EQ(game.instances()[0]->id, 100003);
    EXPECT_GT(rt::instance_create_depth<Probe>(0, 0, 0, "b", &journal)->id, 100003);
}

// With no current game each query gives a neutral answer (null, -1, 0 or false) and creation
// returns null.
TEST_F(FrameLoop, TheFreeFunctionsDoNothingWithoutAGame) {
    EXPECT_EQ(rt::game_current(), nullptr);
    rt::room_goto(1);
    rt::game_end();
    EXPECT_EQ(rt::room_index(), -1);
    EXPECT_EQ(rt::current_time(), 0);
    EXPECT_FALSE(rt::keyboard_check(rt::vk_space));
    EXPECT_EQ(rt::instance_create_depth<Probe>(0, 0, 0, "x", &journal), nullptr);
}

}  // namespace
}  // namespace kaz_test
