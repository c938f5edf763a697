/*
 * Pins down when a room change or game end asked for inside an event takes effect, and which
 * events run around it. Each test builds a GameDef of Probe objects, runs rt::Game on the headless
 * backend and compares the journal the probes share, or the log. Clearing the journal after
 * start() drops the first room's creation events, so what remains belongs to the frame under test.
 */
#include <gtest/gtest.h>

#include <kaz/runtime/report.h>
#include "tests/game/probe.h"

namespace kaz_test {
namespace {

// Room 0 holds "a" (and "p", persistent, where a test wants one); room 1 holds "b".
class RoomChange : public ::testing::Test {
  protected:
    // setupA is applied to "a" before it is created. The persistent probe goes in front of "a",
    // and the expected journals rely on that order: "p" comes first in each event group.
    rt::GameDef two_rooms(std::function<void(Probe&)> setupA, bool withPersistent = false) {
        rt::GameDef def;
        rt::RoomDef first{"rm_first", 1024, 768, 0, {placed_probe("a", &journal, 0, setupA)}};
        if (withPersistent) {
            first.instances.insert(first.instances.begin(),
                                   placed_probe("p", &journal, 0, [](Probe& p) { p.persistent = true; }));
        }
        def.rooms.push_back(first);
        def.rooms.push_back({"rm_second", 640, 480, 0, {placed_probe("b", &journal)}});
        return def;
    }
    // Probes write here through a raw pointer, even while the game is being destroyed. As a
    // fixture member it outlives the Game local to each test body.
    Journal journal;
};

// The request waits for the step events to finish, then replaces the rest of the frame: there is
// no a:endstep, draw or gui entry. The old room ends before the new one's instances are created,
// and "b" gets its first beginstep in the next frame.
TEST_F(RoomChange, AskedForInStepSkipsTheRestOfTheFrameThenEndsAndStartsRooms) {
    rt::Game game(two_rooms([](Probe& a) { a.onStep = [](Probe&) { rt::room_goto(1); }; }), headless());
    ASSERT_TRUE(game.start());
    journal.clear();
    game.run_frame();
    EXPECT_EQ(journal,
              (Journal{"a:beginstep", "a:step", "a:roomend", "b:precreate", "b:create", "b:roomstart"}));
    EXPECT_EQ(rt::room_index(), 1);
    EXPECT_EQ(rt::room_width(), 640);
    journal.clear();
    game.run_frame();
    EXPECT_EQ(journal.front(), "b:beginstep");
}

TEST_F(RoomChange, TheRestOfTheEventGroupStillRuns) {
    rt::GameDef def;
    def.rooms.push_back(
        {"r0",
         1024,
         768,
         0,
         {placed_probe("a", &journal, 0, [](Probe& a) { a.onStep = [](Probe&) { rt::room_goto(1); }; }),
          placed_probe("c", &journal)}});
    // An empty room adds no entries, so the expected journal stops at the room end events.
    def.rooms.push_back({"r1", 1024, 768, 0, {}});
    rt::Game game(def, headless());
    ASSERT_TRUE(game.start());
    journal.clear();
    game.run_frame();
    EXPECT_EQ(journal, (Journal{"a:beginstep", "c:beginstep", "a:step", "c:step", "a:roomend", "c:roomend"}));
}

// The request does not cut the room's start short: a:roomstart still runs before a:roomend. The
// change is carried out within start(), so the frame count is still 0.
TEST_F(RoomChange, AskedForInTheFirstRoomsCreateTakesEffectBeforeTheFirstFrame) {
    rt::Game game(two_rooms([](Probe& a) { a.onCreate = [](Probe&) { rt::room_goto_next(); }; }), headless());
    ASSERT_TRUE(game.start());
    EXPECT_EQ(journal, (Journal{"a:precreate", "a:create", "a:roomstart", "a:roomend", "b:precreate",
                                "b:create", "b:roomstart"}));
    EXPECT_EQ(game.room(), 1);
    EXPECT_EQ(game.frame(), 0);
}

// The script presses the key '1' in frame 0, and its character code 49 gives the entry "a:key49".
TEST_F(RoomChange, GoingToTheShownRoomRestartsIt) {
    rt::Game game(two_rooms([](Probe& a) { a.onKey = [](Probe&, int) { rt::room_goto(0); }; }),
                  headless(*rt::InputScript::parse("0:1")));
    ASSERT_TRUE(game.start());
    journal.clear();
    game.run_frame();
    EXPECT_EQ(journal,
              (Journal{"a:beginstep", "a:key49", "a:roomend", "a:precreate", "a:create", "a:roomstart"}));
    // The restart replaced the old "a" and did not add a second one beside it.
    EXPECT_EQ(rt::instance_number<Probe>(), 1);
}

TEST_F(RoomChange, PersistentInstancesAreCarriedAndNotCreatedAgain) {
    rt::Game game(two_rooms([](Probe& a) { a.onStep = [](Probe&) { rt::room_goto(1); }; }, true), headless());
    ASSERT_TRUE(game.start());
    journal.clear();
    game.run_frame();
    // "p" gets room end and room start like the others, but no second precreate or create. It also
    // keeps its place ahead of "b".
    EXPECT_EQ(since(journal, "p:roomend"),
              (Journal{"p:roomend", "a:roomend", "b:precreate", "b:create", "p:roomstart", "b:roomstart"}));
    ASSERT_EQ(game.instances().size(), 2u);
    EXPECT_EQ(game.instances()[0]->object_name(), "p");
    EXPECT_EQ(game.instances()[1]->object_name(), "b");
}

// The end step group is completed for both probes, then room end runs and nothing is drawn.
// run_frame returns false for the frame in which the game ends and for a call after that.
TEST_F(RoomChange, GameEndRunsRoomEndForEveryInstanceAndStops) {
    rt::Game game(two_rooms([](Probe& a) { a.onEndStep = [](Probe&) { rt::game_end(); }; }, true),
                  headless());
    ASSERT_TRUE(game.start());
    journal.clear();
    EXPECT_FALSE(game.run_frame());
    EXPECT_EQ(journal, (Journal{"p:beginstep", "a:beginstep", "p:step", "a:step", "p:endstep", "a:endstep",
                                "p:roomend", "a:roomend"}));
    EXPECT_FALSE(game.running());
    EXPECT_TRUE(game.instances().empty());
    EXPECT_FALSE(game.run_frame());
}

TEST_F(RoomChange, EndingFromOutsideAndDestroyingARunningGameRunRoomEnd) {
    {
        // The inner scope destroys the running game before the journal is read. No frame is run,
        // so the a:roomend entry can only come from the destruction.
        rt::Game game(two_rooms({}), headless());
        ASSERT_TRUE(game.start());
        journal.clear();
    }
    EXPECT_EQ(journal, (Journal{"a:roomend"}));
}

TEST_F(RoomChange, AskingForARoomThatDoesNotExistIsReportedAndIgnored) {
    rt::LogCapture log;
    rt::Game game(two_rooms([](Probe& a) { a.onStep = [](Probe&) { rt::room_goto(7); }; }), headless());
    ASSERT_TRUE(game.start());
    game.run_frame();
    EXPECT_EQ(game.room(), 0);
    EXPECT_TRUE(log.contains(rt::LogKind::error, "room"));
    // Only rooms 0 and 1 exist. The refused request leaves the frame to run through to its last
    // event, the GUI drawing.
    EXPECT_EQ(journal.back(), "a:gui");
}

TEST_F(RoomChange, GoingPastTheLastRoomIsReportedAndIgnored) {
    rt::LogCapture log;
    rt::GameDef def;
    def.rooms.push_back({"only", 1024, 768, 0, {placed_probe("a", &journal, 0, [](Probe& a) {
                             a.onStep = [](Probe&) { rt::room_goto_next(); };
                         })}});
    rt::Game game(def, headless());
    ASSERT_TRUE(game.start());
    game.run_frame();
    EXPECT_TRUE(game.running());
    EXPECT_TRUE(log.contains(rt::LogKind::error, "last room"));
}

// Each restart creates "a" again, and its create event asks for another restart, so the requests
// would never run out. start() has to give up, log the error and return false.
TEST_F(RoomChange, ARoomThatAlwaysRestartsItselfEndsTheGameInsteadOfHanging) {
    rt::LogCapture log;
    rt::GameDef def;
    def.rooms.push_back({"loop", 1024, 768, 0, {placed_probe("a", &journal, 0, [](Probe& a) {
                             a.onCreate = [](Probe&) { rt::room_goto(0); };
                         })}});
    rt::Game game(def, headless());
    EXPECT_FALSE(game.start());
    EXPECT_TRUE(log.contains(rt::LogKind::error, "do not settle"));
}

}  // namespace
}  // namespace kaz_test
