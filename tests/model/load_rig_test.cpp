// Collision blocks, the bind pose, animations and the extra section.
#include <gtest/gtest.h>

#include "tests/model/load_test_fixture.h"

namespace {

using namespace kaz_test;
using LoadRigTest = KazTest;

// Checks the sections that follow the nodes: collision data, bones, animations and extras. Each
// test loads a file through the fixture and reads the record, using either the full sample file or
// one with just the part in question. The sections have no markers the tests could check, so the
// damaged flag and the values of later sections show whether earlier ones were read to their right
// length. Buffer contents are copied out into Bytes so that they compare by value with what was
// written.
Bytes bytes_of(rt::Buffer buffer) {
    const auto bytes = rt::buffer_bytes(buffer);
    return Bytes(bytes.begin(), bytes.end());
}

TEST_F(LoadRigTest, CollisionBlocksAreCopiedByteForByte) {
    const ModelFile file = full_model_file();
    const ModelRecord& model = load(file);
    EXPECT_EQ(bytes_of(model.colTriBuffer), file.colTriangles);
    EXPECT_EQ(bytes_of(model.colRegionBuffer), file.colRegions);
    // The read position is back at the start, so a later reader can begin without seeking.
    EXPECT_EQ(rt::buffer_tell(model.colTriBuffer), 0);
    EXPECT_FALSE(model.colTriGrid);
    EXPECT_FALSE(model.colRegionList);
}

TEST_F(LoadRigTest, AnEmptyRegionBlockStillGivesABuffer) {
    ModelFile file;
    file.colTriangles = Bytes(48, 1);
    const ModelRecord& model = load(file);
    EXPECT_EQ(rt::buffer_get_size(model.colTriBuffer), 48);
    // A valid buffer of size 0 tells this case apart from a file with no collision data, where
    // neither handle is valid.
    ASSERT_TRUE(model.colRegionBuffer.valid());
    EXPECT_EQ(rt::buffer_get_size(model.colRegionBuffer), 0);
}

TEST_F(LoadRigTest, NoCollisionDataReadsOneWord) {
    ModelFile file;
    file.bones = {FileBone{}};
    const ModelRecord& model = load(file);
    EXPECT_FALSE(model.colTriBuffer.valid());
    EXPECT_FALSE(model.colRegionBuffer.valid());
    // The bone comes after the collision section, so it reads correctly only if the absent data
    // took up just its one word.
    EXPECT_EQ(model.bindPose.size(), 1u);
    EXPECT_FALSE(model.damaged);
}

TEST_F(LoadRigTest, BindPoseBones) {
    const ModelRecord& model = load(full_model_file());
    ASSERT_EQ(model.bindPose.size(), 3u);
    EXPECT_EQ(model.bindPose[0].extra, 9);
    EXPECT_EQ(model.bindPose[1].dq, (std::array<double, 8>{0, 0, 0, 1, 0.5, 0, 0, 0}));
    EXPECT_EQ(model.bindPose[2].parent, 1);
    EXPECT_EQ(model.bindPose[2].extra, 255);
    // The file holds 32-bit floats, so the expected value is 0.6f widened to double; the literal
    // 0.6 would differ in its last digits.
    EXPECT_EQ(model.bindPose[2].dq[2], static_cast<double>(0.6f));
}

TEST_F(LoadRigTest, KeyframeGrids) {
    const ModelRecord& model = load(full_model_file());
    ASSERT_EQ(model.animationList.size(), 2u);
    const AnimationEntry& walk = model.animationList[0];
    EXPECT_EQ(walk.name, "Walk");
    EXPECT_EQ(walk.grid.width(), 2);
    // The height is one row for the times plus one for each of the three bones. The width is the
    // number of keyframes.
    EXPECT_EQ(walk.grid.height(), 4);
    EXPECT_EQ(walk.grid.time, (std::vector<double>{0, 1}));
    EXPECT_EQ(walk.grid.value(0, 2)[2], static_cast<double>(0.6f));
    EXPECT_EQ(walk.grid.value(1, 0)[3], static_cast<double>(0.8f));
    EXPECT_EQ(walk.grid.value(1, 2)[3], 1.0);
    EXPECT_TRUE(walk.linearizedSamples.empty());
    EXPECT_EQ(model.animationList[1].name, "Idle");
    EXPECT_EQ(model.animationList[1].grid.time, (std::vector<double>{0.5}));
}

TEST_F(LoadRigTest, WithoutBonesKeyframesHoldOnlyTimes) {
    ModelFile file;
    // With no bones only the time row is left, hence height 1. An animation without keyframes
    // keeps its entry at width 0, and two of the same name both stay, in file order.
    file.animations = {FileAnimation{.name = "T", .keyframes = {{.time = 0}, {.time = 0.25f}, {.time = 1}}},
                       FileAnimation{.name = "Empty"}, FileAnimation{.name = "T"}};
    const ModelRecord& model = load(file);
    EXPECT_TRUE(model.bindPose.empty());
    ASSERT_EQ(model.animationList.size(), 3u);
    EXPECT_EQ(model.animationList[0].grid.height(), 1);
    EXPECT_EQ(model.animationList[0].grid.time, (std::vector<double>{0, 0.25, 1}));
    EXPECT_EQ(model.animationList[1].grid.width(), 0);
    EXPECT_EQ(model.animationList[2].name, "T");
    EXPECT_FALSE(model.damaged);
}

TEST_F(LoadRigTest, ExtraEntriesAreSteppedOver) {
    ModelFile file = full_model_file();
    // The added entry has lists of different lengths, none and three values, so they can't be
    // stepped over by one fixed size.
    file.extras.push_back(FileExtraEntry{.name = "More", .perSubmodel = {{}, {7, 7, 7}}});
    const ModelRecord& model = load(file);
    EXPECT_FALSE(model.damaged);
    EXPECT_FALSE(log.contains(rt::LogKind::error, "outside the buffer"));
}

}  // namespace
